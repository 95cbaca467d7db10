#include "copying_app.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <string>
#include <thread>

namespace talvo::bench {

namespace {

bool KeyDown(const char keys[32], KeyCode code) {
  return keys[code / 8] & (1 << (code % 8));
}

class XCopyingApp final : public CopyingApp {
 public:
  explicit XCopyingApp(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    plainUtf8_ = XInternAtom(display_, "text/plain;charset=utf-8", False);
    ctrl_ = XKeysymToKeycode(display_, XStringToKeysym("Control_L"));
    c_ = XKeysymToKeycode(display_, XStringToKeysym("c"));
    thread_ = std::thread([this] { Run(); });
  }
  ~XCopyingApp() override {
    stop_ = true;
    thread_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  int copies() const override { return copies_; }

 private:
  void Run() {
    bool wasDown = false;
    while (!stop_) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest) Answer(event.xselectionrequest);
      }
      char keys[32];
      XQueryKeymap(display_, keys);
      const bool down = KeyDown(keys, ctrl_) && KeyDown(keys, c_);
      if (down && !wasDown) {
        text_ = "copy " + std::to_string(copies_ + 1);
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XFlush(display_);
        ++copies_;
      }
      wasDown = down;
      // Wakes for requests at once, as an application's event loop does.
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, 1);
    }
  }

  void Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property ? request.property : request.target;
    if (request.target == targets_) {
      const Atom offered[] = {targets_, utf8_, plainUtf8_, XA_STRING};
      XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (request.target == utf8_ || request.target == plainUtf8_ ||
               request.target == XA_STRING) {
      XChangeProperty(display_, request.requestor, reply.property, request.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(text_.data()),
                      static_cast<int>(text_.size()));
    } else {
      reply.property = 0;  // None
    }
    XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
  }

  Display* display_;
  Window window_;
  Atom clipboard_, targets_, utf8_, plainUtf8_;
  KeyCode ctrl_, c_;
  std::string text_;
  std::atomic<bool> stop_{false};
  std::atomic<int> copies_{0};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<CopyingApp> CopyingApp::Start() {
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  return std::make_unique<XCopyingApp>(display);
}

}  // namespace talvo::bench
