// Easy handles kept between exchanges. A handle keeps its connections (and the TLS sessions
// on them) to the hosts it has talked to, so the next exchange on it finds them open: one
// TCP and TLS handshake per host and thread instead of one per exchange.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/net/curl_library.h"

namespace talvo {

class CurlPool {
 public:
  static constexpr std::size_t kKept = 4;
  // The name of the thread that closes idle handles (at most 15 characters).
  static constexpr char kSweeperName[] = "talvo-conn-idle";

  // A handle idle for idleLimit is closed with its connections, so the idle program holds
  // none for long; a thread does it while handles are kept, and ends when none is.
  CurlPool(const CurlLibrary& lib, std::chrono::milliseconds idleLimit)
      : lib_(lib), idleLimit_(idleLimit) {}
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
  // Takes out the handles idle too long (the lock held).
  std::vector<CURL*> TakeStale(Clock::time_point now);
  void Sweep();

  const CurlLibrary& lib_;
  const std::chrono::milliseconds idleLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Idle> idle_;
  std::thread sweeper_;
  bool sweeping_ = false;
  bool ending_ = false;
};

}  // namespace talvo
