// The key state over talvo-keys's lines: the mirror, the poller's scenarios through it, and
// the program's choice between the helper and XInput2.
#include "platform/linux/wayland/helper_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "hotkeys/hotkeys.h"
#include "support/fakes.h"

namespace talvo {
namespace {

namespace fs = std::filesystem;
using testing::FakeThreads;
using testing::FakeTimer;

bool Down(const KeySample& s, int vk) {
  return s[vk] < 0;
}

TEST(HelperKeyMirror, LinesBecomeVirtualKeys) {
  HelperKeyMirror mirror;
  KeySample s;
  mirror.Feed("29 1\n4");  // a line may arrive in pieces
  mirror.Feed("6 1\n125 1\n126 1\n");
  mirror.Sample(s);
  for (int vk : {17, 162, 67, 91, 92}) EXPECT_TRUE(Down(s, vk)) << vk;
  for (int vk : {163, 16, 18}) EXPECT_FALSE(Down(s, vk)) << vk;
  mirror.Feed("29 0\n97 1\n54 1\n100 1\n");
  mirror.Sample(s);
  for (int vk : {17, 163, 16, 161, 18, 165}) EXPECT_TRUE(Down(s, vk)) << vk;
  EXPECT_FALSE(Down(s, 162));
  // Malformed or unknown lines change nothing.
  mirror.Feed("30 1\n46 0 \n46 x\n 46 0\n46 2\n-1 1\n\n46\n");
  mirror.Sample(s);
  EXPECT_TRUE(Down(s, 67));
  EXPECT_FALSE(Down(s, 'A'));
  mirror.ReleaseAll();
  mirror.Sample(s);
  for (int vk = 1; vk < 256; ++vk) EXPECT_FALSE(Down(s, vk)) << vk;
}

TEST(HelperKeyMirror, APressBetweenTwoSamplesIsATap) {
  HelperKeyMirror mirror;
  KeySample s;
  mirror.Feed("46 1\n46 0\n");
  mirror.Sample(s);
  EXPECT_EQ(s[67], 1);  // up, but pressed since the last sample
  mirror.Sample(s);
  EXPECT_EQ(s[67], 0);
}

// The poller's scenarios, with the helper's lines as the only key source.
struct Scenario {
  const char* name;
  std::vector<const char*> ticks;  // what arrives before each tick
  std::vector<int> fired;          // 1: Ctrl+C, 2: C alone
};

class ThroughTheHelper : public ::testing::TestWithParam<Scenario> {};

TEST_P(ThroughTheHelper, Fires) {
  HelperKeyMirror mirror;
  FakeTimer timer;
  FakeThreads threads;
  Hotkeys hotkeys{mirror, timer, threads};
  std::vector<int> fired;
  hotkeys.RegisterHotkey([&](std::intptr_t) { fired.push_back(1); }, 'C', kCtrl);
  hotkeys.RegisterHotkey([&](std::intptr_t) { fired.push_back(2); }, 'C');
  for (const char* lines : GetParam().ticks) {
    mirror.Feed(lines);
    hotkeys.PollHotkeys();
    threads.RunAll();
  }
  EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ThroughTheHelper,
    ::testing::Values(
        Scenario{"CtrlCOncePerPress",
                 {"29 1\n", "46 1\n", "", "", "46 0\n", "46 1\n", "", "46 0\n29 0\n"},
                 {1, 1}},
        Scenario{"RightCtrlC", {"97 1\n46 1\n", "", "46 0\n97 0\n"}, {1}},
        Scenario{"CtrlShiftCNeither", {"29 1\n42 1\n", "46 1\n", "46 0\n42 0\n29 0\n"}, {}},
        Scenario{"CAlone", {"46 1\n", "", "46 0\n"}, {2}},
        Scenario{"LeftSuperCNeither", {"125 1\n46 1\n", "46 0\n125 0\n"}, {}},
        Scenario{"RightSuperCIsCAlone", {"126 1\n46 1\n", "46 0\n126 0\n"}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

class HelperChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("talvo-helper-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Script(const std::string& name, const std::string& body, bool setgid) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), setgid ? 02755 : 0755);
    return path;
  }
  fs::path dir_;
};

TEST_F(HelperChoice, TheReasonWhenTheHelperCannotServe) {
  const struct {
    const char* name;
    const char* body;
    bool setgid;
    const char* reason;  // a part of it
  } cases[] = {
      {"missing", nullptr, false, "is not installed"},
      {"plain", "echo ready >&2; sleep 5\n", false, "is not set-group-id"},
      {"refusing", "echo 'talvo-keys: the caller is in no login session' >&2; exit 3\n", true,
       "talvo-keys: the caller is in no login session"},
      {"silent", "exit 4\n", true, "ended without serving"},
  };
  for (const auto& c : cases) {
    const std::string path = c.body ? Script(c.name, c.body, c.setgid) : (dir_ / c.name).string();
    std::string why;
    bool fellBack = false;
    auto keys = OpenHelperKeyState(path, why, [&] {
      fellBack = true;
      return std::unique_ptr<KeyStateSource>();
    });
    EXPECT_EQ(keys, nullptr) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    EXPECT_FALSE(fellBack);
  }
  // A name the current folder would resolve (the program's own path unknown) is never run,
  // even with a helper of that name in the folder.
  Script("talvo-keys", "echo ready >&2; exec sleep 30\n", true);
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  for (const std::string path : {"", "talvo-keys"}) {
    std::string why;
    EXPECT_EQ(OpenHelperKeyState(path, why, [] { return std::unique_ptr<KeyStateSource>(); }),
              nullptr)
        << path;
    EXPECT_NE(why.find("place is unknown"), std::string::npos) << path << ": " << why;
  }
  fs::current_path(before);
}

// A helper that serves, then ends: its keys until then, the fallback after.
TEST_F(HelperChoice, ServesItsKeysUntilTheSourceGoes) {
  const std::string path =
      Script("serving", "echo ready >&2; printf '29 1\\n46 1\\n'; exec sleep 30\n", true);
  std::string why;
  struct Fallback final : KeyStateSource {
    void Sample(KeySample& out) override {
      out.fill(0);
      out['X'] = static_cast<std::int16_t>(0x8000);
    }
  };
  auto keys = OpenHelperKeyState(path, why, [] { return std::make_unique<Fallback>(); });
  ASSERT_NE(keys, nullptr) << why;
  KeySample s{};
  for (int i = 0; i < 200 && !(Down(s, 17) && Down(s, 67)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    keys->Sample(s);
  }
  EXPECT_TRUE(Down(s, 17) && Down(s, 67));
  EXPECT_FALSE(Down(s, 'X'));
  keys.reset();  // closing its output ends the helper; nothing hangs
}

TEST_F(HelperChoice, AHelperThatEndsHandsOverToTheFallback) {
  const std::string path = Script("ending", "echo ready >&2; printf '29 1\\n'; exit 0\n", true);
  std::string why;
  auto keys = OpenHelperKeyState(path, why, [] {
    struct Fallback final : KeyStateSource {
      void Sample(KeySample& out) override {
        out.fill(0);
        out['X'] = static_cast<std::int16_t>(0x8000);
      }
    };
    return std::make_unique<Fallback>();
  });
  ASSERT_NE(keys, nullptr) << why;
  KeySample s{};
  for (int i = 0; i < 200 && !Down(s, 'X'); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    keys->Sample(s);
  }
  EXPECT_TRUE(Down(s, 'X'));
  EXPECT_FALSE(Down(s, 17));  // the ended helper's keys are let go
}

}  // namespace
}  // namespace talvo
