// What kind of desktop session the program runs in.
#pragma once

#include <string>

namespace talvo {

// A Wayland session: WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE is "wayland".
bool IsWaylandSession();

// In a Wayland session, Qt's windows go to XWayland (where their placement, centring and
// stacking work, and where the X11 key state is), whatever a QT_QPA_PLATFORM set for every Qt
// program says; TALVO_QPA_PLATFORM, the program's own, chooses another. Call before the
// application object is made. Returns why the program cannot show its windows (no X11
// display to use), or an empty string.
std::string KeepWindowsOnXcb();

}  // namespace talvo
