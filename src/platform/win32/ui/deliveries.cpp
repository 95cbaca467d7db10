#include "platform/win32/ui/deliveries.h"

namespace talvo::win {

void Deliveries::Open(HWND window) {
  const std::lock_guard lock(mutex_);
  target_ = window;
}

void Deliveries::Close() {
  const std::lock_guard lock(mutex_);
  target_ = nullptr;
  waiting_.clear();
}

void Deliveries::Deliver(std::function<void()> done) {
  const std::lock_guard lock(mutex_);
  if (!target_) return;  // closed: nobody waits for it
  waiting_.push_back(std::move(done));
  PostMessageA(target_, kMessage, 0, 0);
}

void Deliveries::RunWaiting() {
  std::vector<std::function<void()>> work;
  {
    const std::lock_guard lock(mutex_);
    work.swap(waiting_);
  }
  for (auto& done : work) done();
}

}  // namespace talvo::win
