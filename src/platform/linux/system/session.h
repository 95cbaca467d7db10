// What kind of desktop session the program runs in.
#pragma once

namespace talvo {

// A Wayland session: WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE is "wayland".
bool IsWaylandSession();

// In a Wayland session, Qt's windows go to XWayland (where their placement, centring and
// stacking work, and where the X11 key state is) unless the user chose a platform with
// QT_QPA_PLATFORM. Call before the application object is made.
void KeepWindowsOnXcb();

}  // namespace talvo
