// The selection reader against owners of the test's own: one that answers a request late,
// password managers whose mark cannot be read, an owner that streams without end, and a
// selection that changes owner in the middle of a read.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/linux/x11/selection.h"

namespace talvo {
namespace {

// An owner whose answers a test chooses: how it answers the password manager's mark, whether
// its text comes as an endless piecewise transfer, and what it does when asked for the mark.
class ScriptedOwner {
 public:
  enum class Hint { Unmarked, Secret, Plain, Silent, Refused };
  struct Script {
    std::string text = {};
    Hint hint = Hint::Unmarked;
    bool endless = false;                      // the text as a piecewise transfer that never ends
    std::function<void()> onHintRequest = {};  // runs before the mark is answered
    // The first text request is answered this much later (after the reader has given up on
    // it), and the next request is served a moment after that answer, so that the reader sees
    // the late answer while it waits for its next one.
    int firstTextDelayMs = 0;
  };

  explicit ScriptedOwner(Script script) : script_(std::move(script)) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = Intern("CLIPBOARD");
    targets_ = Intern("TARGETS");
    utf8_ = Intern("UTF8_STRING");
    hint_ = Intern("x-kde-passwordManagerHint");
    incr_ = Intern("INCR");
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    XSync(display_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedOwner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) {
      XDestroyWindow(display_, window_);
      XCloseDisplay(display_);
    }
  }
  bool ok() const { return display_ != nullptr; }
  std::atomic<long> bytesSent{0};
  std::atomic<int> textRequests{0};

 private:
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  void Put(Window to, Atom property, Atom type, int format, const void* data, int items) {
    XChangeProperty(display_, to, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), items);
  }

  void Answer(const XSelectionRequestEvent& request, bool refuse) {
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = refuse ? None : request.property;
    answer.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, 0, &answer);
    XFlush(display_);
  }

  void Serve() {
    Window streamTo = 0;
    Atom streamProperty = 0;
    const std::string piece(65536, 'x');
    while (!stop_) {
      if (!XPending(display_)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == PropertyNotify && event.xproperty.window == streamTo &&
          event.xproperty.atom == streamProperty && event.xproperty.state == PropertyDelete) {
        Put(streamTo, streamProperty, utf8_, 8, piece.data(), static_cast<int>(piece.size()));
        XFlush(display_);
        bytesSent += static_cast<long>(piece.size());
        continue;
      }
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      if (request.target == targets_) {
        std::vector<long> offered = {static_cast<long>(targets_), static_cast<long>(utf8_)};
        if (script_.hint != Hint::Unmarked) offered.push_back(static_cast<long>(hint_));
        Put(request.requestor, request.property, XA_ATOM, 32, offered.data(),
            static_cast<int>(offered.size()));
        Answer(request, false);
      } else if (request.target == hint_) {
        if (script_.onHintRequest) script_.onHintRequest();
        if (script_.hint == Hint::Silent) continue;
        const std::string mark = script_.hint == Hint::Secret ? "secret" : "public";
        if (script_.hint != Hint::Refused)
          Put(request.requestor, request.property, utf8_, 8, mark.data(),
              static_cast<int>(mark.size()));
        Answer(request, script_.hint == Hint::Refused);
      } else if (request.target == utf8_ && script_.endless) {
        XSelectInput(display_, request.requestor, PropertyChangeMask);
        const long size = 1 << 20;
        Put(request.requestor, request.property, incr_, 32, &size, 1);
        streamTo = request.requestor;
        streamProperty = request.property;
        Answer(request, false);
      } else if (request.target == utf8_) {
        const bool late = textRequests++ == 0 && script_.firstTextDelayMs > 0;
        if (late) std::this_thread::sleep_for(std::chrono::milliseconds(script_.firstTextDelayMs));
        Put(request.requestor, request.property, utf8_, 8, script_.text.data(),
            static_cast<int>(script_.text.size()));
        Answer(request, false);
        if (late) std::this_thread::sleep_for(std::chrono::milliseconds(300));
      } else {
        Answer(request, true);
      }
    }
  }

  Script script_;
  Display* display_ = nullptr;
  Window window_ = 0;
  Atom clipboard_ = 0, targets_ = 0, utf8_ = 0, hint_ = 0, incr_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Reads on a thread of its own, so that a reader that never returns fails the test instead
// of hanging it.
std::string ReadWithin(X11SelectionReader& reader, std::chrono::seconds limit, bool& ended) {
  auto read =
      std::make_shared<std::packaged_task<std::string()>>([&] { return reader.ReadText(); });
  std::future<std::string> text = read->get_future();
  std::thread([read] { (*read)(); }).detach();
  ended = text.wait_for(limit) == std::future_status::ready;
  return ended ? text.get() : std::string();
}

// A late answer, arriving while a later request with another target waits, is not taken
// for that request's answer.
TEST(X11Selection, ALateAnswerIsNotTakenForALaterRequest) {
  ScriptedOwner::Script script{"the text"};
  script.firstTextDelayMs = 1300;
  ScriptedOwner owner(script);
  ASSERT_TRUE(owner.ok()) << "needs an X display";
  auto reader = X11SelectionReader::Open();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ReadText(), "");  // the owner was too slow
  // The late text answer arrives while this read waits for its list of targets.
  EXPECT_EQ(reader->ReadText(), "the text");
  EXPECT_EQ(owner.textRequests, 2);
}

TEST(X11Selection, AMarkOfAPasswordManagerThatCannotBeReadCountsAsSecret) {
  using Hint = ScriptedOwner::Hint;
  const struct {
    Hint hint;
    const char* expected;
  } cases[] = {
      {Hint::Unmarked, "words"}, {Hint::Plain, "words"}, {Hint::Secret, ""},
      {Hint::Silent, ""},        {Hint::Refused, ""},
  };
  auto reader = X11SelectionReader::Open();
  ASSERT_NE(reader, nullptr) << "needs an X display";
  for (const auto& c : cases) {
    ScriptedOwner owner({"words", c.hint});
    ASSERT_TRUE(owner.ok());
    EXPECT_EQ(reader->ReadText(), c.expected) << static_cast<int>(c.hint);
  }
}

TEST(X11Selection, AnEndlessTransferEndsWithNothing) {
  ScriptedOwner::Script script;
  script.endless = true;
  ScriptedOwner owner(script);
  ASSERT_TRUE(owner.ok()) << "needs an X display";
  auto reader = X11SelectionReader::Open();
  ASSERT_NE(reader, nullptr);
  bool ended = false;
  EXPECT_EQ(ReadWithin(*reader, std::chrono::seconds(10), ended), "");
  EXPECT_TRUE(ended) << owner.bytesSent << " bytes streamed and still reading";
}

// The mark is read from one owner; a new owner takes the selection before the text is asked
// for: its text is not taken as the marked one's.
TEST(X11Selection, TheTextComesFromTheOwnerWhoseMarkWasRead) {
  std::unique_ptr<ScriptedOwner> newcomer;
  ScriptedOwner::Script script{"the password", ScriptedOwner::Hint::Plain};
  script.onHintRequest = [&] {
    if (!newcomer) newcomer = std::make_unique<ScriptedOwner>(ScriptedOwner::Script{"other"});
  };
  auto owner = std::make_unique<ScriptedOwner>(script);
  ASSERT_TRUE(owner->ok()) << "needs an X display";
  auto reader = X11SelectionReader::Open();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ReadText(), "");
  ASSERT_NE(newcomer, nullptr);
  // The next read is the newcomer's alone.
  EXPECT_EQ(reader->ReadText(), "other");
  owner.reset();
}

}  // namespace
}  // namespace talvo
