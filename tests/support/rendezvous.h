// A meeting point for a fixed number of threads, reusable phase after phase. std::barrier
// is not used: the 32-bit MinGW build's std::barrier (GCC 12's atomic wait, which has no
// futex there) lost a wake-up under Wine and left both of a test's threads waiting forever.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace talvo::testing {

class Rendezvous {
 public:
  explicit Rendezvous(std::size_t parties) : parties_(parties) {}

  // Waits until every party of this phase has arrived.
  void ArriveAndWait() {
    std::unique_lock lock(mutex_);
    const std::size_t phase = phase_;
    if (++arrived_ == parties_) {
      arrived_ = 0;
      ++phase_;
      all_.notify_all();
      return;
    }
    all_.wait(lock, [&] { return phase_ != phase; });
  }

 private:
  const std::size_t parties_;
  std::size_t arrived_ = 0;
  std::size_t phase_ = 0;
  std::mutex mutex_;
  std::condition_variable all_;
};

}  // namespace talvo::testing
