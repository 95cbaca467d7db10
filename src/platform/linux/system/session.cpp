#include "platform/linux/system/session.h"

#include <cstdlib>
#include <cstring>

namespace talvo {

bool IsWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (display && *display) || (type && std::strcmp(type, "wayland") == 0);
}

void KeepWindowsOnXcb() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (IsWaylandSession() && !(chosen && *chosen)) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace talvo
