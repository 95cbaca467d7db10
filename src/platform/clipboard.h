// The system clipboard, read only. Every call may come from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

#include "platform/text.h"

namespace talvo {

// Milliseconds of the monotonic clock that clipboard change times are kept on.
inline std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct ClipboardStamp {
  std::uint64_t changes = 0;  // counts every change of the clipboard's content
  std::int64_t lastChangeMs = std::numeric_limits<std::int64_t>::min();  // MonotonicMs
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The plain text on the clipboard, or the empty Text when it holds none, cannot be read,
  // or its owner marks it as not to be monitored (a password manager's secret).
  virtual Text ReadText() = 0;
  virtual ClipboardStamp Stamp() = 0;
  // Returns once the change count differs from changes (at once if it already does) or
  // after timeoutMs; true when it changed.
  virtual bool WaitForChange(std::uint64_t changes, int timeoutMs) = 0;
};

}  // namespace talvo
