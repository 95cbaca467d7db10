#include "platform/linux/system/session.h"

#include <cstdlib>
#include <cstring>

namespace talvo {

bool IsWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (display && *display) || (type && std::strcmp(type, "wayland") == 0);
}

std::string KeepWindowsOnXcb() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("TALVO_QPA_PLATFORM")) {  // the user's choice for this program
    setenv("QT_QPA_PLATFORM", std::getenv("TALVO_QPA_PLATFORM"), 1);
    return {};
  }
  const bool wayland = IsWaylandSession();
  if (wayland) setenv("QT_QPA_PLATFORM", "xcb", 1);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool onX11 = !platform || !*platform || std::strcmp(platform, "xcb") == 0;
  // Without a display Qt would abort; the user is told in one line instead.
  if (onX11 && !set("DISPLAY"))
    return wayland ? "the program needs XWayland, and this Wayland session has no X11 display"
                   : "the program needs an X11 display, and DISPLAY is not set";
  return {};
}

}  // namespace talvo
