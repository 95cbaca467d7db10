// A stand-in for an application that copies: on its own X connection it watches for
// Ctrl+C and then takes the CLIPBOARD selection with a new text, as an editor does when it
// gets the key. Kept apart from Qt because Xlib's macros collide with it.
#pragma once

#include <memory>

namespace talvo::bench {

class CopyingApp {
 public:
  // Starts its thread; nothing when the display cannot be opened.
  static std::unique_ptr<CopyingApp> Start();
  virtual ~CopyingApp() = default;
  // How many copies it has made.
  virtual int copies() const = 0;
};

}  // namespace talvo::bench
