// Synchronous HTTP exchanges.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace talvo {

// No answer of a translation service comes near this (after any content decoding); a larger
// one fails the exchange, so a hostile or broken service cannot exhaust the program.
inline constexpr std::size_t kMaxAnswerBytes = 4u << 20;

struct HttpAnswer {
  enum class Outcome {
    NoComponent,  // no request object could be made or loaded: nothing was sent
    Failed,       // the exchange failed: no connection, reset, time-out, ...
    Answered,     // an answer came back, whatever its status
  };
  Outcome outcome = Outcome::Failed;
  int status = 0;
  Text body;     // as text of the running system; empty unless answered
  Text failure;  // what went wrong, for a trace; empty when answered
  // Whether the exchange went through a proxy, where the backend knows.
  enum class Route { Unknown, Direct, Proxy };
  Route route = Route::Unknown;
  // The proxy itself refused (its own 407, a refused CONNECT): the service was not reached.
  bool proxyRefused = false;
};

struct HttpExchange {
  Text method = "POST";  // "GET" or "POST"
  Text url;
  Text body;  // a POST's body, sent unchanged
  // A POST's content type; empty: "application/x-www-form-urlencoded".
  Text contentType;
  std::vector<std::pair<Text, Text>> headers;  // besides the content type
  int timeoutMs = 30000;                       // the whole exchange, at most
  // Asked while the exchange waits, where the component lets a wait end early: false ends it
  // (the answer is not wanted any more) as a failure. Empty: wanted to the end.
  std::function<bool()> wanted;
  // Each piece of the answer's body as it arrives, before the exchange ends (a streamed
  // answer shown while it comes); the bytes as sent. Empty: the body only at the end.
  std::function<void(std::string_view)> received;
};

// The form POST as an exchange.
inline HttpExchange FormPost(Text url, Text body, int timeoutMs = HttpExchange{}.timeoutMs) {
  HttpExchange request;
  request.url = std::move(url);
  request.body = std::move(body);
  request.timeoutMs = timeoutMs;
  return request;
}

// "scheme://host:port" of a URL: what a connection is made to.
inline Text OriginOf(const Text& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t path = url.find_first_of("/?#", scheme == Text::npos ? 0 : scheme + 3);
  return url.substr(0, path);
}

// The answer to an exchange given no time: nothing is sent. (An HTTP library takes a time-out
// of 0 as "none of mine": its default, 30 s or more.)
inline HttpAnswer NoTimeLeft() {
  HttpAnswer none;
  none.failure = "no time left: nothing was sent";
  return none;
}

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The form POST: the body unchanged with the one header
  // "Content-Type: application/x-www-form-urlencoded". timeoutMs bounds the exchange where
  // the component lets it be bounded; 0 or less sends nothing (NoTimeLeft).
  virtual HttpAnswer PostForm(const Text& url, const Text& body, int timeoutMs) = 0;
  // The same, ending its wait early once `wanted` says false, where the component lets it.
  virtual HttpAnswer PostFormWhileWanted(const Text& url, const Text& body, int timeoutMs,
                                         const std::function<bool()>& wanted) {
    (void)wanted;
    return PostForm(url, body, timeoutMs);
  }
  // Any exchange; ends within its time-out; a time-out of 0 or less sends nothing.
  virtual HttpAnswer Exchange(const HttpExchange& request) = 0;
};

}  // namespace talvo
