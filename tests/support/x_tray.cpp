#include "support/x_tray.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace talvo::testing {

namespace {

constexpr long kRequestDock = 0;  // the opcode of SYSTEM_TRAY_REQUEST_DOCK

class XTrayManager final : public XTray {
 public:
  explicit XTrayManager(Display* display) : display_(display) {
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display_));
    selection_ = XInternAtom(display_, name.c_str(), False);
    opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    manager_ = XInternAtom(display_, "MANAGER", False);
  }
  ~XTrayManager() override {
    if (owner_) XDestroyWindow(display_, owner_);
    XCloseDisplay(display_);
  }

  bool Announce() override {
    owner_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, 0);
    XSelectInput(display_, owner_, StructureNotifyMask);
    XSetSelectionOwner(display_, selection_, owner_, CurrentTime);
    if (XGetSelectionOwner(display_, selection_) != owner_) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display_);
    event.xclient.message_type = manager_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = static_cast<long>(selection_);
    event.xclient.data.l[2] = static_cast<long>(owner_);
    XSendEvent(display_, DefaultRootWindow(display_), False, StructureNotifyMask, &event);
    XFlush(display_);
    return true;
  }

  int DockRequests() override {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.window == owner_ &&
          event.xclient.message_type == opcode_ && event.xclient.data.l[1] == kRequestDock)
        ++requests_;
    }
    return requests_;
  }

  void End() override {
    DockRequests();
    XDestroyWindow(display_, owner_);
    owner_ = 0;
    XSync(display_, False);
  }

 private:
  Display* display_;
  Atom selection_ = 0, opcode_ = 0, manager_ = 0;
  Window owner_ = 0;
  int requests_ = 0;
};

}  // namespace

std::unique_ptr<XTray> XTray::Start() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  auto tray = std::make_unique<XTrayManager>(display);
  if (!tray->Announce()) return nullptr;
  return tray;
}

}  // namespace talvo::testing
