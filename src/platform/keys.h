// Asynchronous key state of the whole desktop, in Windows virtual-key codes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace talvo {

// One sample per virtual key 1..255 (index 0 unused). Negative: down now. Positive (low bit):
// up now but pressed since the previous sample. Zero: up.
using KeySample = std::array<std::int16_t, 256>;

class KeyStateSource {
 public:
  virtual ~KeyStateSource() = default;
  virtual void Sample(KeySample& out) = 0;
  // A source fed by the system's key events calls `onEvent` from its own thread at each
  // press and release for as long as NotifiesKeyEvents() holds: between two events a sample
  // finds nothing new. Null clears it; once this returns, no call is under way.
  virtual void SetKeyEventHandler(std::function<void()> onEvent) { (void)onEvent; }
  virtual bool NotifiesKeyEvents() { return false; }
};

}  // namespace talvo
