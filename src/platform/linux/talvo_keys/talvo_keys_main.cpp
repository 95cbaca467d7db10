// talvo-keys: tells its caller when Ctrl, Shift, Alt (left and right), left Super and the key
// at the place of C go up or down (C only as the hotkeys need it: KeyFilter), on the keyboards
// of its seat, in a Wayland session where no client may watch the keyboard. Installed set-group-id
// "input" so that it can read /dev/input/event*: it holds that group only while it opens a device,
// never grabs one (the keys reach the applications as before), opens only the keyboards of the seat
// it serves, serves only a local user at that seat (SessionGate) for as long as that user's session
// is the seat's active one, and writes nothing but the lines of KeyFilter. It takes no arguments,
// reads no environment variable and ends when its standard output closes.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <systemd/sd-device.h>
#include <systemd/sd-login.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/talvo_keys/key_filter.h"
#include "platform/linux/talvo_keys/keyboards.h"
#include "platform/linux/talvo_keys/session_gate.h"

namespace {

using talvo::keys::KeyFilter;

constexpr char kInputDir[] = "/dev/input";

enum Exit { kServed = 0, kRefused = 3, kNoKeyboard = 4, kFailed = 5 };

bool HasBit(const unsigned char* bits, int bit) {
  return bits[bit / 8] & (1 << (bit % 8));
}

// The devices under /dev/input, opened with the input group held for the open only.
class InputDevices final : public talvo::keys::KeyboardDevices {
 public:
  InputDevices(gid_t inputGroup, gid_t ownGroup) : inputGroup_(inputGroup), ownGroup_(ownGroup) {}

  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    DIR* dir = opendir(kInputDir);
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
  }

  int Open(const std::string& name) override {
    const std::string path = std::string(kInputDir) + "/" + name;
    if (setegid(inputGroup_) != 0) return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (setegid(ownGroup_) != 0) std::abort();  // never go on holding the group
    return fd;
  }

  std::optional<dev_t> Keyboard(int fd) override {
    struct stat st {};
    unsigned char keys[KEY_CNT / 8 + 1] = {};
    if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
        ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0 && HasBit(keys, KEY_LEFTCTRL) &&
        HasBit(keys, KEY_C))
      return st.st_rdev;
    return std::nullopt;
  }

  std::string SeatOf(dev_t device) override {
    sd_device* d = nullptr;
    if (sd_device_new_from_devnum(&d, 'c', device) < 0) return "seat0";
    const char* seat = nullptr;
    std::string result =
        sd_device_get_property_value(d, "ID_SEAT", &seat) >= 0 && seat && *seat ? seat : "seat0";
    sd_device_unref(d);
    return result;
  }

  KeyFilter::KeyBits KeyState(int fd) override {
    unsigned char bits[KEY_CNT / 8 + 1] = {};
    KeyFilter::KeyBits state;
    if (ioctl(fd, EVIOCGKEY(sizeof bits), bits) < 0) return state;
    for (int code = 0; code < KEY_CNT; ++code)
      if (HasBit(bits, code)) state.set(static_cast<std::size_t>(code));
    return state;
  }

 private:
  gid_t inputGroup_, ownGroup_;
};

bool WriteAll(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int Say(Exit code, const char* why) {
  std::fprintf(stderr, "talvo-keys: %s\n", why);
  return code;
}

std::string Owned(char* text) {
  std::string copy = text ? text : "";
  free(text);
  return copy;
}

// The seat's active session, as logind has it now.
void ReadActive(talvo::keys::SessionFacts& facts) {
  char* active = nullptr;
  facts.activeSession.clear();
  if (facts.seat.empty() || sd_seat_get_active(facts.seat.c_str(), &active, &facts.activeOwner) < 0)
    return;
  facts.activeSession = Owned(active);
  facts.activeRemote = sd_session_is_remote(facts.activeSession.c_str()) != 0;
  char* sessionClass = nullptr;
  sd_session_get_class(facts.activeSession.c_str(), &sessionClass);
  facts.activeClass = Owned(sessionClass);
}

// What logind says of the caller: its own session's seat when it is in one, else the seat
// whose active session is the caller's user's (seat0 when none is).
talvo::keys::SessionFacts Facts(pid_t caller) {
  talvo::keys::SessionFacts facts;
  char* session = nullptr;
  if (sd_pid_get_session(caller, &session) >= 0 && session) {
    facts.callerSession = Owned(session);
    facts.callerRemote = sd_session_is_remote(facts.callerSession.c_str()) != 0;
    char* seat = nullptr;
    if (sd_session_get_seat(facts.callerSession.c_str(), &seat) >= 0) facts.seat = Owned(seat);
  } else {
    facts.seat = "seat0";
    char** seats = nullptr;
    const int count = sd_get_seats(&seats);
    for (int i = 0; i < count; ++i) {
      uid_t owner = 0;
      if (facts.seat == "seat0" && sd_seat_get_active(seats[i], nullptr, &owner) >= 0 &&
          owner == getuid())
        facts.seat = seats[i];
      free(seats[i]);
    }
    free(seats);
  }
  ReadActive(facts);
  return facts;
}

// Served as decided: the seat's active session is still the one it was.
bool StillServed(const talvo::keys::SessionFacts& decided) {
  talvo::keys::SessionFacts now = decided;
  ReadActive(now);
  return now.activeSession == decided.activeSession && now.activeOwner == decided.activeOwner;
}

}  // namespace

int main() {
  // Nothing of the caller's environment reaches this program or the libraries it calls.
  clearenv();
  signal(SIGPIPE, SIG_IGN);
  const gid_t inputGroup = getegid(), ownGroup = getgid();
  if (setegid(ownGroup) != 0) return Say(kFailed, "cannot put the input group aside");

  // Watching logind from before the caller is checked: a session switch after the check
  // cannot go unseen. Without the watch there is no serving at all.
  sd_login_monitor* monitor = nullptr;
  if (sd_login_monitor_new(nullptr, &monitor) < 0)
    return Say(kRefused, "cannot watch the login sessions");

  const std::optional<talvo::keys::SessionFacts> called = talvo::keys::CallerFacts(getppid, Facts);
  if (!called) return Say(kRefused, "the caller went away");
  const talvo::keys::SessionFacts& facts = *called;
  if (const auto why = talvo::keys::Refusal(facts, getuid())) return Say(kRefused, why->c_str());

  KeyFilter filter;
  std::string out;
  InputDevices devices(inputGroup, ownGroup);
  talvo::keys::Keyboards keyboards(devices, facts.seat);
  const int notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notify >= 0) inotify_add_watch(notify, kInputDir, IN_CREATE | IN_ATTRIB);
  keyboards.OpenAll(filter, out);
  if (filter.empty()) return Say(kNoKeyboard, "no keyboard could be opened");

  std::fprintf(stderr, "ready\n");
  std::fflush(stderr);
  if (!WriteAll(out)) return kServed;
  for (;;) {
    out.clear();
    std::vector<pollfd> fds = {
        {STDOUT_FILENO, 0, 0}, {notify, POLLIN, 0}, {sd_login_monitor_get_fd(monitor), POLLIN, 0}};
    keyboards.AddPollFds(fds);
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return Say(kFailed, "poll failed");
    }
    // The caller closed its end: done.
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return kServed;
    if (fds[1].revents & POLLIN) {
      alignas(inotify_event) char buffer[4096];
      ssize_t n;
      while ((n = read(notify, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(at);
          if (event->len) keyboards.Open(event->name, filter, out);
          at += sizeof(inotify_event) + event->len;
        }
      }
    }
    if (fds[2].revents & POLLIN) {
      sd_login_monitor_flush(monitor);
      // Another session in the foreground (a user switch): every key up until this one is back.
      if (StillServed(facts))
        filter.Reveal(out);
      else
        filter.Conceal(out);
    }
    keyboards.Read(std::vector<pollfd>(fds.begin() + 3, fds.end()), filter, out);
    if (out.empty()) continue;
    // Checked again before anything is told, whatever the watch has said so far.
    if (!StillServed(facts)) {
      out.clear();
      filter.Conceal(out);
    }
    if (!out.empty() && !WriteAll(out)) return kServed;
  }
}
