// talvo-keys on recorded event streams: what it writes for presses, repeats, lost events,
// keyboards unplugged and plugged, and two keyboards; that it never writes another key; whom
// it serves; and the real program refusing a caller outside an active session.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/talvo_keys/key_filter.h"
#include "platform/linux/talvo_keys/session_gate.h"

namespace talvo::keys {
namespace {

input_event Key(int code, int value) {
  input_event e{};
  e.type = EV_KEY;
  e.code = static_cast<std::uint16_t>(code);
  e.value = value;
  return e;
}
input_event Syn(int code = SYN_REPORT) {
  input_event e{};
  e.type = EV_SYN;
  e.code = static_cast<std::uint16_t>(code);
  return e;
}

// Runs a stream of one keyboard; a key event is followed by its report, as devices send.
std::string Feed(KeyFilter& filter, int device, const std::vector<input_event>& events) {
  std::string out;
  for (const input_event& e : events) EXPECT_FALSE(filter.OnEvent(device, e, out));
  return out;
}

KeyFilter::KeyBits Held(std::initializer_list<int> codes) {
  KeyFilter::KeyBits bits;
  for (int code : codes) bits.set(static_cast<std::size_t>(code));
  return bits;
}

TEST(KeyFilter, PressesAndReleasesOfTheWatchedKeys) {
  KeyFilter filter;
  std::string out;
  filter.Add(1, {}, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Feed(filter, 1,
                 {Key(KEY_LEFTCTRL, 1), Syn(), Key(KEY_C, 1), Syn(), Key(KEY_C, 2), Syn(),
                  Key(KEY_C, 2), Syn(), Key(KEY_C, 0), Syn(), Key(KEY_LEFTCTRL, 0), Syn()}),
            "29 1\n46 1\n46 0\n29 0\n");  // repeats (2) change nothing
  EXPECT_EQ(Feed(filter, 1,
                 {Key(KEY_RIGHTALT, 1), Key(KEY_RIGHTMETA, 1), Key(KEY_LEFTSHIFT, 1),
                  Key(KEY_RIGHTSHIFT, 1), Key(KEY_LEFTMETA, 1), Key(KEY_LEFTALT, 1),
                  Key(KEY_RIGHTCTRL, 1), Syn()}),
            "100 1\n42 1\n54 1\n125 1\n56 1\n97 1\n");  // right Super is not watched
}

TEST(KeyFilter, KeysHeldWhenAKeyboardOpensAreReported) {
  KeyFilter filter;
  std::string out;
  filter.Add(3, Held({KEY_LEFTCTRL, KEY_A, KEY_ENTER}), out);
  EXPECT_EQ(out, "29 1\n");
}

TEST(KeyFilter, AfterLostEventsTheKeyStateIsReadAgain) {
  KeyFilter filter;
  std::string out;
  filter.Add(1, Held({KEY_LEFTCTRL}), out);
  out.clear();
  // The queue overflowed: what follows up to the next report is dropped.
  EXPECT_FALSE(filter.OnEvent(1, Syn(SYN_DROPPED), out));
  EXPECT_FALSE(filter.OnEvent(1, Key(KEY_C, 1), out));
  EXPECT_FALSE(filter.OnEvent(1, Key(KEY_LEFTCTRL, 0), out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(filter.OnEvent(1, Syn(), out));
  filter.Resync(1, Held({KEY_C, KEY_Q, KEY_LEFTSHIFT}), out);
  EXPECT_EQ(out, "29 0\n42 1\n");  // C without Ctrl is not told
  // Then events count again.
  EXPECT_EQ(Feed(filter, 1, {Key(KEY_C, 0), Syn(), Key(KEY_LEFTSHIFT, 0), Syn()}), "42 0\n");
}

TEST(KeyFilter, AKeyboardUnpluggedLetsItsKeysGoAndAnotherIsTakenIn) {
  KeyFilter filter;
  std::string out;
  filter.Add(1, {}, out);
  Feed(filter, 1, {Key(KEY_LEFTCTRL, 1), Syn()});
  filter.Remove(1, out);
  EXPECT_EQ(out, "29 0\n");
  EXPECT_TRUE(filter.empty());
  out.clear();
  filter.Add(2, Held({KEY_RIGHTCTRL}), out);
  EXPECT_EQ(out, "97 1\n");
  EXPECT_EQ(Feed(filter, 1, {Key(KEY_C, 1), Syn()}), "");  // the unplugged one says nothing
  EXPECT_EQ(Feed(filter, 2, {Key(KEY_C, 1), Syn()}), "46 1\n");
}

TEST(KeyFilter, TwoKeyboardsHoldingCtrlAndCBetweenThem) {
  KeyFilter filter;
  std::string out;
  filter.Add(1, {}, out);
  filter.Add(2, {}, out);
  EXPECT_EQ(Feed(filter, 1, {Key(KEY_LEFTCTRL, 1), Syn()}), "29 1\n");
  EXPECT_EQ(Feed(filter, 2, {Key(KEY_C, 1), Syn()}), "46 1\n");
  // Ctrl held on both: up on one is still down.
  EXPECT_EQ(Feed(filter, 2, {Key(KEY_LEFTCTRL, 1), Syn()}), "");
  EXPECT_EQ(Feed(filter, 1, {Key(KEY_LEFTCTRL, 0), Syn()}), "");
  EXPECT_EQ(Feed(filter, 2, {Key(KEY_LEFTCTRL, 0), Syn(), Key(KEY_C, 0), Syn()}), "29 0\n46 0\n");
}

TEST(KeyFilter, WhileConcealedEveryKeyIsUp) {
  KeyFilter filter;
  std::string out;
  filter.Add(1, Held({KEY_LEFTCTRL}), out);
  out.clear();
  filter.Conceal(out);
  EXPECT_EQ(out, "29 0\n");
  EXPECT_EQ(Feed(filter, 1, {Key(KEY_C, 1), Syn(), Key(KEY_C, 0), Key(KEY_LEFTALT, 1), Syn()}), "");
  out.clear();
  filter.Reveal(out);
  EXPECT_EQ(out, "29 1\n56 1\n");
}

// C is told with a Ctrl held, and after that until the next C with no modifier (the
// second-C hotkey); otherwise where C falls in typed text is never told.
TEST(KeyFilter, CIsToldOnlyWhenAHotkeyNeedsIt) {
  const auto press = [](int code) { return std::vector<input_event>{Key(code, 1), Syn()}; };
  const auto release = [](int code) { return std::vector<input_event>{Key(code, 0), Syn()}; };
  const auto tap = [&](int code) {
    auto events = press(code);
    for (const input_event& e : release(code)) events.push_back(e);
    return events;
  };
  const struct Step {
    std::vector<input_event> events;
    const char* told;
  } steps[] = {
      {tap(KEY_C), ""},                    // typing: untold
      {press(KEY_LEFTSHIFT), "42 1\n"},    //
      {tap(KEY_C), ""},                    // a capital C: untold
      {release(KEY_LEFTSHIFT), "42 0\n"},  //
      {press(KEY_C), ""},                  // C held, then Ctrl
      {press(KEY_RIGHTCTRL), "97 1\n"},    //
      {release(KEY_C), ""},                //
      {tap(KEY_C), "46 1\n46 0\n"},        // Ctrl+C
      {release(KEY_RIGHTCTRL), "97 0\n"},  //
      {press(KEY_LEFTSHIFT), "42 1\n"},    //
      {tap(KEY_C), "46 1\n46 0\n"},        // Shift+C after it: told
      {release(KEY_LEFTSHIFT), "42 0\n"},  //
      {tap(KEY_C), "46 1\n46 0\n"},        // the lone C: told
      {tap(KEY_C), ""},                    // and then no more
      {press(KEY_RIGHTMETA), ""},          // right Super: never
      {release(KEY_RIGHTMETA), ""},        //
  };
  KeyFilter filter;
  std::string out;
  filter.Add(1, {}, out);
  for (std::size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(Feed(filter, 1, steps[i].events), steps[i].told) << "step " << i;

  // A session switch ends the wait for the lone C.
  EXPECT_EQ(Feed(filter, 1,
                 {Key(KEY_LEFTCTRL, 1), Key(KEY_C, 1), Key(KEY_C, 0), Key(KEY_LEFTCTRL, 0), Syn()}),
            "29 1\n46 1\n46 0\n29 0\n");
  out.clear();
  filter.Conceal(out);
  filter.Reveal(out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Feed(filter, 1, tap(KEY_C)), "");
}

// Whatever a keyboard (or a mouse, or a touchpad) sends, nothing but the watched keys is
// ever written, and every line is a change of its key.
TEST(KeyFilter, NothingButTheWatchedKeysIsEverWritten) {
  std::mt19937 random(20261212);
  KeyFilter filter;
  std::string out;
  filter.Add(1, {}, out);
  filter.Add(2, {}, out);
  const int types[] = {EV_KEY, EV_KEY, EV_KEY, EV_SYN, EV_REL, EV_ABS, EV_MSC, EV_LED, EV_REP};
  for (int i = 0; i < 200000; ++i) {
    input_event e{};
    e.type = static_cast<std::uint16_t>(types[random() % std::size(types)]);
    // Half of the codes those of watched keys, so that there is much to report.
    const int watched[] = {KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTSHIFT, KEY_C, KEY_RIGHTMETA};
    e.code = static_cast<std::uint16_t>(random() % 2 ? watched[random() % std::size(watched)]
                                                     : random() % KEY_CNT);
    e.value = static_cast<int>(random() % 4) - (random() % 8 == 0 ? 5 : 0);
    const int device = 1 + static_cast<int>(random() % 3);  // 3 was never added
    if (filter.OnEvent(device, e, out)) {
      KeyFilter::KeyBits state;
      for (int k = 0; k < 40; ++k) state.set(random() % KEY_CNT);
      filter.Resync(device, state, out);
    }
  }
  std::istringstream lines(out);
  std::map<int, int> last;
  int code = 0, state = 0, count = 0;
  while (lines >> code >> state) {
    ASSERT_TRUE(IsWatched(code)) << code;
    ASSERT_TRUE(state == 0 || state == 1);
    ASSERT_NE(last.count(code) ? last[code] : 0, state) << "no change: " << code;
    last[code] = state;
    ++count;
  }
  EXPECT_GT(count, 100);
  EXPECT_TRUE(lines.eof());
}

TEST(SessionGate, ServesALocalUserAtTheSeatAndNoOneElse) {
  // The seat's active session: user 1000's, local, class "user".
  SessionFacts desk;
  desk.seat = "seat0";
  desk.activeSession = "2";
  desk.activeOwner = 1000;
  desk.activeClass = "user";
  const auto with = [](SessionFacts facts, auto change) {
    change(facts);
    return facts;
  };
  const struct {
    const char* name;
    SessionFacts facts;
    uid_t caller;
    bool served;
  } cases[] = {
      {"a process of the session", with(desk, [](auto& f) { f.callerSession = "2"; }), 1000, true},
      {"an app-*.scope process (no session)", desk, 1000, true},
      {"ssh of the same user",
       with(desk,
            [](auto& f) {
              f.callerSession = "7";
              f.callerRemote = true;
            }),
       1000, false},
      {"ssh without a seat",
       with(desk,
            [](auto& f) {
              f.callerSession = "7";
              f.seat.clear();
            }),
       1000, false},
      {"another user's process, the seat's session not being theirs", desk, 1001, false},
      {"the caller's session in the background", with(desk, [](auto& f) { f.callerSession = "3"; }),
       1000, false},
      {"the greeter",
       with(desk,
            [](auto& f) {
              f.activeOwner = 105;
              f.activeClass = "greeter";
            }),
       105, false},
      {"a lock screen session", with(desk, [](auto& f) { f.activeClass = "lock-screen"; }), 1000,
       false},
      {"the seat's active session is remote", with(desk, [](auto& f) { f.activeRemote = true; }),
       1000, false},
      {"no seat", with(desk, [](auto& f) { f.seat.clear(); }), 1000, false},
      {"a seat with no active session", with(desk, [](auto& f) { f.activeSession.clear(); }), 1000,
       false},
  };
  for (const auto& c : cases) {
    const auto refusal = Refusal(c.facts, c.caller);
    EXPECT_EQ(!refusal.has_value(), c.served) << c.name << ": " << (refusal ? *refusal : "served");
  }
}

// The real helper, started from here: this test is in no active login session on a seat (a
// build machine, CI), or, on a desktop, its helper is no set-group-id copy: either way it
// must refuse, say why and write nothing to standard output.
struct HelperRun {
  std::string written, said;
  int status = 0;
};

// The real helper with an argument and an environment it must not read.
HelperRun RunHelper() {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    // Arguments and environment are not read.
    char* argv[] = {const_cast<char*>(TALVO_KEYS), const_cast<char*>("--serve-anyone"), nullptr};
    char* envp[] = {const_cast<char*>("XDG_SEAT=seat0"), nullptr};
    execve(TALVO_KEYS, argv, envp);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  auto readAll = [](int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    close(fd);
    return text;
  };
  HelperRun run;
  run.written = readAll(out[0]);
  run.said = readAll(err[0]);
  waitpid(child, &run.status, 0);
  return run;
}

TEST(TalvoKeysProgram, RefusesAndWritesNothing) {
  const HelperRun run = RunHelper();
  const std::string& said = run.said;
  EXPECT_EQ(run.written, "");
  ASSERT_TRUE(WIFEXITED(run.status));
  const int code = WEXITSTATUS(run.status);
  EXPECT_TRUE(code == 3 || code == 4) << code << " " << said;
  EXPECT_EQ(said.rfind("talvo-keys: ", 0), 0u) << said;
  if (code == 3) {
    EXPECT_NE(said.find("session"), std::string::npos) << said;
  }
}

// Unable to watch the login sessions (the user's inotify instances used up, as any process
// of the user can do), it serves no one: it could not see a switch to another user.
TEST(TalvoKeysProgram, WithoutTheWatchOnSessionsItRefuses) {
  std::vector<int> instances;
  for (int fd; instances.size() < 100000 && (fd = inotify_init1(IN_CLOEXEC)) >= 0;)
    instances.push_back(fd);
  const int why = errno;
  const HelperRun run = RunHelper();
  for (const int fd : instances) close(fd);
  ASSERT_EQ(why, EMFILE) << "the instances did not run out";
  EXPECT_EQ(run.written, "");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 3) << run.said;
  EXPECT_NE(run.said.find("cannot watch the login sessions"), std::string::npos) << run.said;
}

}  // namespace
}  // namespace talvo::keys
