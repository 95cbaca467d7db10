#include "support/x_other_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace talvo::testing {

namespace {

class XOtherClientWindow final : public OtherClientWindow {
 public:
  explicit XOtherClientWindow(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 50, 50, 300, 200, 0, 0,
                                  0xffffff);
    XStoreName(display_, window_, "another application");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display_, window_, &hints);
    XSelectInput(display_, window_, StructureNotifyMask | FocusChangeMask);
    XMapRaised(display_, window_);
    XFlush(display_);
    for (int i = 0; i < 200 && !Viewable(); ++i) Wait(10);
  }
  ~XOtherClientWindow() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  bool Focus() override {
    // Through the window manager, as a click activates a window; then directly.
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = window_;
    activate.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;  // a pager's request: the user's own
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XRaiseWindow(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XFlush(display_);
    for (int i = 0; i < 200; ++i) {
      if (HasFocus()) return true;
      Wait(10);
    }
    return false;
  }

  bool HasFocus() override {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == window_;
  }

 private:
  bool Viewable() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window_, &attributes) &&
           attributes.map_state == IsViewable;
  }
  void Wait(int ms) {
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  Display* display_;
  Window window_;
};

}  // namespace

std::unique_ptr<OtherClientWindow> OtherClientWindow::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  return std::make_unique<XOtherClientWindow>(display);
}

}  // namespace talvo::testing
