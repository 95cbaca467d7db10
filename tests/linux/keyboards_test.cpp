// Which keyboards talvo-keys reads (the served seat's, each device once) and how it makes sure
// of its caller, over fake devices: each one a pipe that the test writes events into.
#include "platform/linux/talvo_keys/keyboards.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/talvo_keys/session_gate.h"

namespace talvo::keys {
namespace {

struct FakeDevice {
  bool keyboard;
  dev_t number;
  std::string seat;  // as udev has it
  KeyFilter::KeyBits held;
};

class FakeDevices final : public KeyboardDevices {
 public:
  explicit FakeDevices(std::map<std::string, FakeDevice> devices) : devices_(std::move(devices)) {}
  ~FakeDevices() override {
    for (const auto& [name, fd] : writers_) close(fd);
  }

  std::vector<std::string> Names() override {
    std::vector<std::string> names{".", "..", "by-id", "mouse0"};
    for (const auto& [name, device] : devices_) names.push_back(name);
    return names;
  }
  int Open(const std::string& name) override {
    opened_.insert(name);
    if (!devices_.count(name)) return -1;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    names_[ends[0]] = name;
    if (writers_.count(name)) close(writers_[name]);
    writers_[name] = ends[1];
    return ends[0];
  }
  std::optional<dev_t> Keyboard(int fd) override {
    const FakeDevice& device = devices_.at(names_.at(fd));
    return device.keyboard ? std::optional<dev_t>(device.number) : std::nullopt;
  }
  std::string SeatOf(dev_t number) override {
    for (const auto& [name, device] : devices_)
      if (device.number == number) return device.seat.empty() ? "seat0" : device.seat;
    return "seat0";
  }
  KeyFilter::KeyBits KeyState(int fd) override { return devices_.at(names_.at(fd)).held; }

  // The names of the devices being read.
  std::set<std::string> Reading(const Keyboards& keyboards) const {
    std::vector<pollfd> fds;
    keyboards.AddPollFds(fds);
    std::set<std::string> names;
    for (const pollfd& p : fds) names.insert(names_.at(p.fd));
    return names;
  }
  // A key pressed on the device, as it reaches the reader: the polled descriptors with
  // the device's marked ready.
  std::vector<pollfd> Press(const Keyboards& keyboards, const std::string& name, int code) {
    const input_event events[] = {{{}, EV_KEY, static_cast<std::uint16_t>(code), 1},
                                  {{}, EV_SYN, SYN_REPORT, 0}};
    EXPECT_EQ(write(writers_.at(name), events, sizeof events), ssize_t(sizeof events));
    std::vector<pollfd> fds;
    keyboards.AddPollFds(fds);
    for (pollfd& p : fds) p.revents = POLLIN;
    return fds;
  }

  std::set<std::string> opened_;

 private:
  std::map<std::string, FakeDevice> devices_;
  std::map<int, std::string> names_;  // read end -> device
  std::map<std::string, int> writers_;
};

// Two seats: seat0 with a keyboard (and a second node of the same keyboard, and a mouse),
// seat1 with a keyboard whose user holds Ctrl.
std::map<std::string, FakeDevice> TwoSeats() {
  KeyFilter::KeyBits ctrl;
  ctrl.set(KEY_LEFTCTRL);
  return {
      {"event0", {true, 10, "", {}}},
      {"event1", {true, 11, "seat1", ctrl}},
      {"event2", {false, 12, "seat0", {}}},
      {"event3", {true, 10, "", {}}},
  };
}

TEST(Keyboards, OnlyTheServedSeatsKeyboardsAreRead) {
  const struct {
    const char* seat;
    std::set<std::string> read;
    const char* heldAtStart;  // what is told when the keyboards are opened
    const char* pressed;      // the keyboard on which Shift is pressed next
  } cases[] = {
      {"seat0", {"event0"}, "", "event0"},
      {"seat1", {"event1"}, "29 1\n", "event1"},
      {"seat2", {}, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seat);
    FakeDevices devices(TwoSeats());
    Keyboards keyboards(devices, c.seat);
    KeyFilter filter;
    std::string out;
    keyboards.OpenAll(filter, out);
    EXPECT_EQ(devices.Reading(keyboards), c.read);
    EXPECT_EQ(out, c.heldAtStart);
    EXPECT_EQ(devices.opened_.count("mouse0"), 0u) << "only event devices are opened";
    if (!c.pressed) continue;
    // Shift on the served keyboard is told; Shift on any other reaches no one.
    for (const char* name : {"event0", "event1"}) {
      if (!c.read.count(name)) continue;
      out.clear();
      keyboards.Read(devices.Press(keyboards, name, KEY_LEFTSHIFT), filter, out);
      EXPECT_EQ(out, name == std::string(c.pressed) ? "42 1\n" : "");
    }
  }
}

TEST(Keyboards, AKeyboardPluggedInLaterIsTakenOnlyOnTheServedSeat) {
  FakeDevices devices(TwoSeats());
  Keyboards keyboards(devices, "seat0");
  KeyFilter filter;
  std::string out;
  keyboards.Open("event1", filter, out);  // seat1's
  keyboards.Open("event3", filter, out);  // seat0's
  keyboards.Open("event0", filter, out);  // the same keyboard again
  EXPECT_EQ(devices.Reading(keyboards), std::set<std::string>{"event3"});
  EXPECT_EQ(out, "");
}

// The caller is this process's parent, looked up by its process ID; when the parent changes
// during the lookup (the caller ended and the helper was handed to another parent), the ID
// looked up may already be another process's: refused.
TEST(CallerFacts, ACallerThatEndsDuringTheLookupIsRefused) {
  for (const bool endsDuringLookup : {false, true}) {
    SCOPED_TRACE(endsDuringLookup);
    pid_t parent = 4242;
    std::vector<pid_t> lookedUp;
    const auto facts = CallerFacts([&] { return parent; },
                                   [&](pid_t pid) {
                                     lookedUp.push_back(pid);
                                     if (endsDuringLookup) parent = 1;
                                     SessionFacts found;
                                     found.callerSession = "2";
                                     return found;
                                   });
    EXPECT_EQ(lookedUp, std::vector<pid_t>{4242});
    EXPECT_EQ(facts.has_value(), !endsDuringLookup);
    if (facts) {
      EXPECT_EQ(facts->callerSession, "2");
    }
  }
}

}  // namespace
}  // namespace talvo::keys
