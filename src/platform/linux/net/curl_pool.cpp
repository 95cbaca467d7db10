#include "platform/linux/net/curl_pool.h"

namespace talvo {

CurlPool::~CurlPool() {
  for (const Idle& idle : idle_) lib_.easy_cleanup(idle.handle);
}

CURL* CurlPool::Take() {
  std::vector<CURL*> stale;
  CURL* handle = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    for (auto it = idle_.begin(); it != idle_.end();) {
      if (now - it->since > kIdleLimit) {
        stale.push_back(it->handle);
        it = idle_.erase(it);
      } else {
        ++it;
      }
    }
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
      return;
    }
  }
  lib_.easy_cleanup(handle);
}

}  // namespace talvo
