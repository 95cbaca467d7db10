// The clipboard of a Wayland session, read through the compositor's data-control protocol on a
// Wayland connection of our own (the windows stay on XWayland). Unlike an X11 client, a
// data-control client sees every change and may read the clipboard whichever window has the
// focus.
#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace talvo {

// Nothing when there is no Wayland display or its compositor offers neither
// ext-data-control-v1 nor zwlr-data-control-unstable-v1 (GNOME's mutter).
std::unique_ptr<Clipboard> OpenWaylandClipboard();

}  // namespace talvo
