// The change count and time of a clipboard, told of each change from one thread and waited on
// from others.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/clipboard.h"

namespace talvo {

class ClipboardChanges {
 public:
  // A change now.
  void Note() {
    {
      std::lock_guard lock(mutex_);
      ++stamp_.changes;
      stamp_.lastChangeMs = MonotonicMs();
    }
    changed_.notify_all();
  }
  ClipboardStamp Stamp() {
    std::lock_guard lock(mutex_);
    return stamp_;
  }
  bool WaitForChange(std::uint64_t changes, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return stamp_.changes != changes; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  ClipboardStamp stamp_;
};

}  // namespace talvo
