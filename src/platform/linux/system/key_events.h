// Who hears of each key event a key mirror sees: set from the user-interface thread, called
// from the mirror's own thread.
#pragma once

#include <functional>
#include <mutex>

namespace talvo {

class KeyEventListener {
 public:
  // Once this returns, the old handler is not running and never runs again.
  void Set(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  void Notify() {
    std::lock_guard lock(mutex_);
    if (handler_) handler_();
  }

 private:
  std::mutex mutex_;
  std::function<void()> handler_;
};

}  // namespace talvo
