// An X11 notification area of the test's own (the system tray protocol's manager): it takes
// the screen's tray selection, announces itself as a new tray does, and notes the icons that
// ask to dock. Kept apart from Qt and GoogleTest because Xlib's macros collide with both.
#pragma once

#include <memory>

namespace talvo::testing {

class XTray {
 public:
  // Started and announced; nothing when the display cannot be opened or another tray holds
  // the selection.
  static std::unique_ptr<XTray> Start();
  virtual ~XTray() = default;
  // How many requests to dock have come so far (read without waiting).
  virtual int DockRequests() = 0;
  // The tray ends (its window goes, as when a panel crashes)...
  virtual void End() = 0;
  // ...and a new one takes its place and announces itself.
  virtual bool Announce() = 0;
};

}  // namespace talvo::testing
