#include "platform/linux/net/curl_pool.h"

#include <pthread.h>

#include <algorithm>
#include <system_error>

namespace talvo {

CurlPool::~CurlPool() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (sweeper_.joinable()) sweeper_.join();
  for (const Idle& idle : idle_) lib_.easy_cleanup(idle.handle);
}

std::vector<CURL*> CurlPool::TakeStale(Clock::time_point now) {
  std::vector<CURL*> stale;
  for (auto it = idle_.begin(); it != idle_.end();) {
    if (now - it->since >= idleLimit_) {
      stale.push_back(it->handle);
      it = idle_.erase(it);
    } else {
      ++it;
    }
  }
  return stale;
}

CURL* CurlPool::Take() {
  std::vector<CURL*> stale;
  CURL* handle = nullptr;
  {
    std::lock_guard lock(mutex_);
    // The sweeper may be late (or could not start): a stale handle is never reused.
    stale = TakeStale(Clock::now());
    if (!idle_.empty()) {
      handle = idle_.back().handle;  // the most recently used: its connections are warmest
      idle_.pop_back();
    }
  }
  for (CURL* old : stale) lib_.easy_cleanup(old);
  return handle ? handle : lib_.easy_init();
}

void CurlPool::Give(CURL* handle) {
  if (!handle) return;
  lib_.easy_reset(handle);  // keeps the connections, drops every option
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kKept) {
      idle_.push_back({handle, Clock::now()});
      if (!sweeping_ && !ending_) {
        if (sweeper_.joinable()) sweeper_.join();  // one that has just ended
        try {
          sweeper_ = std::thread([this] { Sweep(); });
          sweeping_ = true;
        } catch (const std::system_error&) {
          // No thread now: Take still drops stale handles.
        }
      }
      return;
    }
  }
  lib_.easy_cleanup(handle);
}

void CurlPool::Sweep() {
  pthread_setname_np(pthread_self(), kSweeperName);
  std::unique_lock lock(mutex_);
  while (!ending_ && !idle_.empty()) {
    const auto oldest =
        std::min_element(idle_.begin(), idle_.end(), [](const Idle& a, const Idle& b) {
          return a.since < b.since;
        })->since;
    wake_.wait_until(lock, oldest + idleLimit_);
    if (ending_) break;
    std::vector<CURL*> stale = TakeStale(Clock::now());
    if (stale.empty()) continue;
    lock.unlock();
    for (CURL* old : stale) lib_.easy_cleanup(old);
    lock.lock();
  }
  sweeping_ = false;
}

}  // namespace talvo
