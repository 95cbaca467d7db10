// A window of another X client, as the application the user is typing in: it can take the
// keyboard focus and tell whether it still has it. Kept apart from Qt and GoogleTest because
// Xlib's macros collide with both.
#pragma once

#include <memory>

namespace talvo::testing {

class OtherClientWindow {
 public:
  // Mapped and shown; nothing when the display cannot be opened.
  static std::unique_ptr<OtherClientWindow> Open();
  virtual ~OtherClientWindow() = default;
  // Takes the keyboard focus (activated, as a click would); true once it has it.
  virtual bool Focus() = 0;
  virtual bool HasFocus() = 0;
};

}  // namespace talvo::testing
