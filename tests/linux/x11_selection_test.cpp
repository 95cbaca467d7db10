// The selection reader against an owner of the test's own that answers one request late:
// the late answer, arriving while a later request with another target waits, is not taken
// for that request's answer.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/linux/x11/selection.h"

namespace talvo {
namespace {

class SlowOwner {
 public:
  explicit SlowOwner(std::string text) : text_(std::move(text)) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    XSync(display_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SlowOwner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) {
      XDestroyWindow(display_, window_);
      XCloseDisplay(display_);
    }
  }
  bool ok() const { return display_ != nullptr; }
  std::atomic<int> textRequests{0};

 private:
  void Serve() {
    while (!stop_) {
      if (!XPending(display_)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      bool late = false;
      if (request.target == targets_) {
        const long offered[] = {static_cast<long>(targets_), static_cast<long>(utf8_)};
        XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
      } else if (request.target == utf8_) {
        // The first text request is answered after the reader has given up on it.
        late = textRequests++ == 0;
        if (late) std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        XChangeProperty(display_, request.requestor, request.property, utf8_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()),
                        static_cast<int>(text_.size()));
      }
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.requestor = request.requestor;
      answer.xselection.selection = request.selection;
      answer.xselection.target = request.target;
      answer.xselection.property = request.property;
      answer.xselection.time = request.time;
      XSendEvent(display_, request.requestor, False, 0, &answer);
      XFlush(display_);
      // After the late answer, a pause before the next request is served: the reader sees
      // that answer and the property it names while it waits for its next request's.
      if (late) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }

  std::string text_;
  Display* display_ = nullptr;
  Window window_ = 0;
  Atom clipboard_ = 0, targets_ = 0, utf8_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(X11Selection, ALateAnswerIsNotTakenForALaterRequest) {
  SlowOwner owner("the text");
  ASSERT_TRUE(owner.ok()) << "needs an X display";
  auto reader = X11SelectionReader::Open();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ReadText(), "");  // the owner was too slow
  // The late text answer arrives while this read waits for its list of targets.
  EXPECT_EQ(reader->ReadText(), "the text");
  EXPECT_EQ(owner.textRequests, 2);
}

}  // namespace
}  // namespace talvo
