#include "platform/linux/x11/selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace talvo {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kOwnerTimeout = std::chrono::milliseconds(1000);
// A piecewise transfer has this long in all, and no more than this many bytes (more is no
// text to translate): an owner that streams without end gives nothing.
constexpr auto kTransferTimeout = std::chrono::milliseconds(3000);
constexpr std::size_t kMaxBytes = 64u << 20;

class Reader final : public X11SelectionReader {
 public:
  explicit Reader(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
    clipboard_ = Intern("CLIPBOARD");
    property_ = Intern("TALVO_SELECTION");
    targets_ = Intern("TARGETS");
    utf8_ = Intern("UTF8_STRING");
    incr_ = Intern("INCR");
    hint_ = Intern("x-kde-passwordManagerHint");
    clock_ = Intern("TALVO_CLOCK");
  }
  ~Reader() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  std::string ReadText() override {
    std::lock_guard lock(mutex_);
    // One owner answers all three requests: each carries the same time, and the owner must
    // still be the one that held the selection at the start when the text is in.
    const Window owner = XGetSelectionOwner(display_, clipboard_);
    if (owner == None || !ServerTime(time_)) return {};
    const std::optional<std::string> text = ReadFromOwner();
    if (!text || XGetSelectionOwner(display_, clipboard_) != owner) return {};
    return *text;
  }

 private:
  std::optional<std::string> ReadFromOwner() {
    const std::optional<std::string> offered = Convert(targets_);
    if (!offered) return std::nullopt;
    const auto* atoms = reinterpret_cast<const long*>(offered->data());
    const std::vector<long> targets(atoms, atoms + offered->size() / sizeof(long));
    const auto offers = [&](::Atom a) {
      return std::find(targets.begin(), targets.end(), static_cast<long>(a)) != targets.end();
    };
    // Password managers mark their secrets so that clipboard tools leave them alone. A mark
    // that cannot be read (refused, too slow) counts as secret.
    if (offers(hint_)) {
      std::optional<std::string> hint = Convert(hint_);
      if (!hint) return std::nullopt;
      hint->erase(hint->find_last_not_of(" \r\n\t") + 1);
      if (*hint == "secret") return std::nullopt;
    }
    if (offers(utf8_)) return Convert(utf8_);
    if (offers(XA_STRING)) {
      const std::optional<std::string> latin1 = Convert(XA_STRING);
      if (latin1) return Latin1ToUtf8(*latin1);
    }
    return std::nullopt;
  }

  // The server's time now: the time of a property change of our own.
  bool ServerTime(Time& time) {
    static const unsigned char kNothing = 0;  // zero items appended: only the time is wanted
    XChangeProperty(display_, window_, clock_, XA_ATOM, 32, PropModeAppend, &kNothing, 0);
    XFlush(display_);
    const auto deadline = Clock::now() + kOwnerTimeout;
    XEvent event;
    do {
      if (!Wait(PropertyNotify, event, deadline)) return false;
    } while (event.xproperty.atom != clock_);
    time = event.xproperty.time;
    return true;
  }

  ::Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  // Waits for an event of the type on the window; false at the deadline.
  bool Wait(int type, XEvent& event, Clock::time_point deadline) {
    for (;;) {
      if (XCheckTypedWindowEvent(display_, window_, type, &event)) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
      XEventsQueued(display_, QueuedAfterReading);
    }
  }

  // Reads and deletes the property; type is set to its type.
  std::optional<std::string> TakeProperty(::Atom& type) {
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, property_, 0, kMaxBytes / 4, True, AnyPropertyType,
                           &type, &format, &items, &after, &data) != Success)
      return std::nullopt;
    if (after > 0) {  // larger than any text to translate
      if (data) XFree(data);
      return std::nullopt;
    }
    // Xlib hands 32-bit items back as longs.
    const std::size_t unit = format == 32 ? sizeof(long) : format / 8;
    std::string bytes(reinterpret_cast<const char*>(data), data ? items * unit : 0);
    if (data) XFree(data);
    return bytes;
  }

  // Property notifications are wanted only inside a piecewise transfer; the others would
  // pile up in the connection's queue, a few for every read.
  void DropPropertyEvents() {
    XEvent event;
    while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
    }
  }

  // Asks the owner for the selection in a target; nothing when it refuses or is silent.
  std::optional<std::string> Convert(::Atom target) {
    const std::optional<std::string> result = Request(target);
    DropPropertyEvents();
    return result;
  }

  std::optional<std::string> Request(::Atom target) {
    DropPropertyEvents();
    // A late answer to an earlier request that timed out is not this one's.
    XEvent stale;
    while (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &stale)) {
    }
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, clipboard_, target, property_, window_, time_);
    XFlush(display_);
    const auto deadline = Clock::now() + kOwnerTimeout;
    XEvent event;
    // Only the answer to this request counts: its selection, target, property and time.
    do {
      if (!Wait(SelectionNotify, event, deadline)) return std::nullopt;
    } while (event.xselection.selection != clipboard_ || event.xselection.target != target ||
             (event.xselection.property != property_ && event.xselection.property != None) ||
             event.xselection.time != time_);
    if (event.xselection.property == None) return std::nullopt;
    ::Atom type = None;
    std::optional<std::string> bytes = TakeProperty(type);
    if (!bytes || type != incr_) return bytes;
    return ReadIncrementally(event);
  }

  // A large text comes in pieces (the INCR protocol): deleting the announcement starts the
  // transfer, the owner then writes each piece as a new value of the property, each
  // deletion asks for the next, and a piece of zero length ends it.
  std::optional<std::string> ReadIncrementally(XEvent& event) {
    const auto deadline = Clock::now() + kTransferTimeout;
    const auto next = [&] { return std::min(deadline, Clock::now() + kOwnerTimeout); };
    // The owner's notification for the announcement itself is still queued ahead of the
    // deletion the announcement's read just made: everything up to that deletion is old.
    do {
      if (!Wait(PropertyNotify, event, next())) return std::nullopt;
    } while (event.xproperty.atom != property_ || event.xproperty.state != PropertyDelete);
    std::string whole;
    for (;;) {
      do {
        if (!Wait(PropertyNotify, event, next())) return std::nullopt;
      } while (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue);
      ::Atom type = None;
      const std::optional<std::string> piece = TakeProperty(type);
      if (!piece) return std::nullopt;
      if (type == None) continue;  // gone again before it was read: not a piece
      if (piece->empty()) return whole;
      if (whole.size() + piece->size() > kMaxBytes) return std::nullopt;
      whole += *piece;
    }
  }

  static std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    for (const char ch : latin1) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x80) {
        utf8 += ch;
      } else {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return utf8;
  }

  std::mutex mutex_;
  Display* display_;
  Window window_;
  ::Atom clipboard_, property_, targets_, utf8_, incr_, hint_, clock_;
  Time time_ = CurrentTime;  // of the read under way
};

}  // namespace

std::unique_ptr<X11SelectionReader> X11SelectionReader::Open(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  return std::make_unique<Reader>(display);
}

}  // namespace talvo
