// A fake service on 127.0.0.1 for the tests: records every request it gets and answers
// with what the test sets.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace talvo::testing {

struct SeenRequest {
  std::string method, target, contentType, body;  // target: path and query as sent
  std::string head;                               // the request line and headers
  // A header's value, or "" when the request has none of that name.
  std::string header(const std::string& name) const;
};

// How the service misbehaves instead of answering.
enum class Fault {
  None,
  NeverAnswer,   // reads the request and then says nothing until the server ends
  ResetMidBody,  // sends the head and part of the body, then resets the connection
  Trickle,       // sends the head, then one body byte every 100 ms for as long as anyone reads
};

struct Answer {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  Fault fault = Fault::None;
  std::string location = {};  // a redirect's target, sent as the Location header
  // In place of the body: pieces sent one after the other, each after its pause (ms), with no
  // length given and the connection closed at the end (a streamed answer).
  std::vector<std::pair<int, std::string>> stream = {};
  // Called as each piece of the stream has been handed to the network (its index).
  std::function<void(std::size_t)> sent = {};
};

class LoopbackServer {
 public:
  using Responder = std::function<Answer(const SeenRequest&)>;
  explicit LoopbackServer(Responder responder);
  ~LoopbackServer();

  int port() const { return port_; }
  std::string url(const std::string& target = "/") const;
  std::vector<SeenRequest> requests() const;
  // Forgets the requests seen so far (a long test's records are no part of what it measures).
  void ForgetRequests();
  // Ends every fault that holds its connection: the silent ones close, the trickles stop.
  void EndFaults();
  // Keeps connections open for further requests (HTTP keep-alive) instead of closing each
  // after its answer; for connections accepted from now on.
  void KeepConnections(bool keep);
  // How many connections the server has accepted.
  int Connections() const;
  // How many of them are still open.
  int OpenConnections() const;
  // Each new connection waits this long before the server reads it (a TCP and TLS handshake
  // over a long round trip).
  void DelayConnections(int ms);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// A loopback port on which nothing listens.
int ClosedPort();

// A loopback port whose socket listens and never accepts, open until the process ends:
// connections hang in its backlog, then are dropped, as a blocked host's are.
int BlackHolePort();

}  // namespace talvo::testing
