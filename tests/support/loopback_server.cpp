// A deliberately small HTTP/1.1 server: one request per connection, answered and closed.
// It runs in the tests of both platforms (POSIX sockets and Winsock).
#include "support/loopback_server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <set>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
inline void CloseSocket(Socket s) {
  closesocket(s);
}
constexpr int kSendFlags = 0;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
constexpr Socket kNoSocket = -1;
inline void CloseSocket(Socket s) {
  close(s);
}
constexpr int kSendFlags = MSG_NOSIGNAL;  // a client that went away is no reason to die
#endif

namespace talvo::testing {

namespace {

struct Winsock {
  Winsock() {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
#endif
  }
};

Socket Listen(int& port, int backlog = 64) {
  static Winsock winsock;
  Socket s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == kNoSocket) return kNoSocket;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(s, backlog) != 0) {
    CloseSocket(s);
    return kNoSocket;
  }
  socklen_t length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return s;
}

bool SendAll(Socket s, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const int n = send(s, data.data() + sent, static_cast<int>(data.size() - sent), kSendFlags);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Header(const std::string& head, const std::string& name) {
  const std::string lower = Lower(head);
  const auto at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  auto start = at + name.size() + 3;
  while (start < head.size() && head[start] == ' ') ++start;
  return head.substr(start, head.find("\r\n", start) - start);
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 413:
      return "Request Entity Too Large";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

std::string SeenRequest::header(const std::string& name) const {
  return Header(head, Lower(name));
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct LoopbackServer::Impl {
  Socket listener = kNoSocket;
  std::thread acceptor;
  std::atomic<bool> stopping{false};
  std::atomic<bool> faultsEnded{false};
  std::atomic<bool> keepAlives{false};
  std::atomic<int> connectionDelayMs{0};
  std::atomic<int> accepted{0};
  mutable std::mutex mutex;
  std::vector<SeenRequest> seen;
  // Connections run on detached threads, so that a long test does not keep the stacks of
  // thousands of finished ones; the server waits for the running ones when it ends, after
  // shutting their sockets: a client that holds its connection (a request given up at its
  // deadline) must not keep the server from ending. A socket is closed under the mutex, once
  // out of this list, so the list never names a closed one.
  std::set<Socket> clients;
  std::condition_variable idle;
  Responder responder;

  void Serve(Socket client) {
    if (const int delay = connectionDelayMs.load()) Pause(delay);
    std::string data;
    char buffer[8192];
    const bool keepAlive = keepAlives.load();
    if (keepAlive) {
      // Waits for the next request in short steps, so that the server can end.
#ifdef _WIN32
      DWORD step = 100;
#else
      timeval step{0, 100000};
#endif
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&step),
                 sizeof step);
    }
    // Reads more, waiting through the steps; false when the connection or the server ends.
    const auto more = [&] {
      for (;;) {
        const int n = recv(client, buffer, sizeof buffer, 0);
        if (n > 0) {
          data.append(buffer, static_cast<std::size_t>(n));
          return true;
        }
        if (n == 0 || !keepAlive || stopping) return false;
#ifdef _WIN32
        if (WSAGetLastError() != WSAETIMEDOUT) return false;
#else
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
#endif
      }
    };
    for (;;) {
      std::size_t headEnd = std::string::npos;
      while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!more()) return;
      const std::string head = data.substr(0, headEnd + 2);
      data.erase(0, headEnd + 4);
      const std::size_t length = std::strtoul(Header(head, "content-length").c_str(), nullptr, 10);
      if (Lower(Header(head, "expect")) == "100-continue" && data.size() < length)
        SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
      while (data.size() < length)
        if (!more()) return;
      SeenRequest request;
      const auto firstSpace = head.find(' ');
      const auto secondSpace = head.find(' ', firstSpace + 1);
      request.method = head.substr(0, firstSpace);
      request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
      request.contentType = Header(head, "content-type");
      request.head = head;
      request.body = data.substr(0, length);
      data.erase(0, length);
      {
        std::lock_guard lock(mutex);
        seen.push_back(request);
      }
      const Answer answer = responder(request);
      if (answer.fault != Fault::None) return Misbehave(client, answer.fault);
      if (!answer.stream.empty()) return Stream(client, answer);
      std::string reply =
          "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
          "\r\nContent-Type: " + answer.contentType +
          "\r\nContent-Length: " + std::to_string(answer.body.size()) +
          (answer.location.empty() ? "" : "\r\nLocation: " + answer.location) +
          (keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n") +
          answer.body;
      SendAll(client, reply);
      if (keepAlive) continue;
#ifdef _WIN32
      shutdown(client, SD_SEND);
#else
      shutdown(client, SHUT_WR);
#endif
      while (recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      return;
    }
  }

  void Stream(Socket client, const Answer& answer) {
    if (!SendAll(client, "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                             "\r\nContent-Type: " + answer.contentType +
                             "\r\nConnection: close\r\n\r\n"))
      return;
    for (std::size_t i = 0; i < answer.stream.size(); ++i) {
      const auto& [pauseMs, piece] = answer.stream[i];
      if (pauseMs > 0) Pause(pauseMs);
      if (stopping || !SendAll(client, piece)) return;
      if (answer.sent) answer.sent(i);
    }
#ifdef _WIN32
    shutdown(client, SD_SEND);
#else
    shutdown(client, SHUT_WR);
#endif
  }

  void Misbehave(Socket client, Fault fault) {
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n";
    switch (fault) {
      case Fault::NeverAnswer:
        while (!stopping && !faultsEnded) Pause(10);
        break;
      case Fault::ResetMidBody: {
        SendAll(client, head + "[[[\"partial");
        linger reset{1, 0};  // close with a reset, not an orderly end
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset),
                   sizeof reset);
        break;
      }
      case Fault::Trickle:
        if (!SendAll(client, head)) break;
        while (!stopping && !faultsEnded && SendAll(client, "x")) Pause(100);
        break;
      case Fault::None:
        break;
    }
  }
};

LoopbackServer::LoopbackServer(Responder responder) : impl_(std::make_unique<Impl>()) {
  impl_->responder = std::move(responder);
  impl_->listener = Listen(port_);
  impl_->acceptor = std::thread([this] {
    while (!impl_->stopping) {
      Socket client = accept(impl_->listener, nullptr, nullptr);
      if (client == kNoSocket) {
        if (impl_->stopping) return;
        continue;
      }
      ++impl_->accepted;
      std::lock_guard lock(impl_->mutex);
      impl_->clients.insert(client);
      std::thread([impl = impl_.get(), client] {
        impl->Serve(client);
        std::lock_guard done(impl->mutex);
        impl->clients.erase(client);
        CloseSocket(client);
        if (impl->clients.empty()) impl->idle.notify_all();
      }).detach();
    }
  });
}

LoopbackServer::~LoopbackServer() {
  impl_->stopping = true;
#ifdef _WIN32
  CloseSocket(impl_->listener);
#else
  shutdown(impl_->listener, SHUT_RDWR);
  CloseSocket(impl_->listener);
#endif
  impl_->acceptor.join();
  std::unique_lock lock(impl_->mutex);
  for (const Socket client : impl_->clients) {
#ifdef _WIN32
    shutdown(client, SD_BOTH);
#else
    shutdown(client, SHUT_RDWR);
#endif
  }
  impl_->idle.wait(lock, [this] { return impl_->clients.empty(); });
}

std::string LoopbackServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

void LoopbackServer::ForgetRequests() {
  std::lock_guard lock(impl_->mutex);
  std::vector<SeenRequest>().swap(impl_->seen);
}

void LoopbackServer::KeepConnections(bool keep) {
  impl_->keepAlives = keep;
}

void LoopbackServer::DelayConnections(int ms) {
  impl_->connectionDelayMs = ms;
}

int LoopbackServer::Connections() const {
  return impl_->accepted.load();
}

int LoopbackServer::OpenConnections() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->clients.size());
}

void LoopbackServer::EndFaults() {
  impl_->faultsEnded = true;
}

std::vector<SeenRequest> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->seen;
}

int ClosedPort() {
  int port = 0;
  Socket s = Listen(port);
  CloseSocket(s);
  return port;
}

int BlackHolePort() {
  int port = 0;
  Listen(port, 1);  // never accepted, never closed
  return port;
}

}  // namespace talvo::testing
