// The system's threads, counted: tests wait for the hotkey routines still under way before
// they take the windows those routines touch away.
#pragma once

#include <atomic>

#include "platform/threads.h"

namespace talvo::testing {

class CountingThreads final : public ThreadStarter {
 public:
  bool StartDetached(std::function<void()> work) override {
    ++running_;
    const bool started = SystemThreads().StartDetached([this, work = std::move(work)] {
      work();
      --running_;
    });
    if (!started) --running_;
    return started;
  }
  int running() const { return running_; }

 private:
  std::atomic<int> running_{0};
};

}  // namespace talvo::testing
