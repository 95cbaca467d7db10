// Easy handles kept between exchanges. A handle keeps its connections (and the TLS sessions
// on them) to the hosts it has talked to, so the next exchange on it finds them open: one
// TCP and TLS handshake per host and thread instead of one per exchange.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/linux/net/curl_library.h"

namespace talvo {

class CurlPool {
 public:
  // A handle idle this long is closed, with its connections, when the pool is next used.
  static constexpr std::chrono::seconds kIdleLimit{60};
  static constexpr std::size_t kKept = 4;

  explicit CurlPool(const CurlLibrary& lib) : lib_(lib) {}
  ~CurlPool();
  CurlPool(const CurlPool&) = delete;
  CurlPool& operator=(const CurlPool&) = delete;

  // A handle with no options set (from the pool, or new), or null.
  CURL* Take();
  // Back into the pool, its options cleared; closed when the pool is full.
  void Give(CURL* handle);

 private:
  using Clock = std::chrono::steady_clock;
  struct Idle {
    CURL* handle;
    Clock::time_point since;
  };
  const CurlLibrary& lib_;
  std::mutex mutex_;
  std::vector<Idle> idle_;
};

}  // namespace talvo
