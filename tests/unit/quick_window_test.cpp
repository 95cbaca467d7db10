// QuickWindow's logic on a fake view.
#include "ui/quick_window.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/ui_fakes.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using testing::TwoSections;

using testing::FakeClipboard;
using testing::FakeQuickWindow;

class RecordingOpener final : public WindowOpener {
 public:
  void OpenSettings() override { opened.push_back("settings"); }
  void OpenTranslator() override { opened.push_back("translator"); }
  void OpenEngines() override { opened.push_back("engines"); }
  void OpenHistory() override { opened.push_back("history"); }
  std::vector<std::string> opened;
};

struct Harness {
  testing::FakeKeys keys;
  testing::FakeTimer timer;
  testing::FakeThreads threads;
  Hotkeys hotkeys{keys, timer, threads};
  FakeClipboard clipboard;
  FakeQuickWindow view;
  std::atomic<std::int32_t> copyPending{0};
  ClipboardFlow flow{{clipboard, view,
                      TwoSections([](const Text&, const StillWanted&) { return Text(); },
                                  [](const Text&, const StillWanted&) { return Text(); }),
                      copyPending}};
  RecordingOpener opener;
  std::vector<int> exits;
  QuickWindow window{view, hotkeys, flow, opener, [this](int code) { exits.push_back(code); }};
};

TEST(QuickWindow, CreationShowsTheWelcomePutsUpTheTrayAndRegistersCtrlCThenC) {
  Harness h;
  h.window.OnCreate();
  EXPECT_EQ(h.view.Calls(), (std::vector<std::string>{"text:" + FromUtf8(texts::kWelcome),
                                                      "tray+:" + FromUtf8("翻译")}));
  EXPECT_TRUE(h.view.checked[CheckBox::First]);
  EXPECT_FALSE(h.view.checked[CheckBox::Second]);
  auto& table = h.hotkeys.table();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(1).id, 1000001);
  EXPECT_EQ(table.at(1).keyCode, 67);
  EXPECT_EQ(table.at(1).modifiers, kCtrl);
  EXPECT_EQ(table.at(2).id, 1000002);
  EXPECT_EQ(table.at(2).keyCode, 67);
  EXPECT_EQ(table.at(2).modifiers, 0);
  ASSERT_EQ(h.timer.starts.size(), 1u);
  EXPECT_EQ(h.timer.starts[0].period, 10);
}

TEST(QuickWindow, CloseRequestHidesAndRefuses) {
  Harness h;
  h.window.OnCreate();
  h.view.Clear();
  EXPECT_FALSE(h.window.OnCloseRequest());
  EXPECT_EQ(h.view.Calls(), std::vector<std::string>{"hide"});
  EXPECT_EQ(h.hotkeys.table().at(1).id, 1000001);  // hotkeys stay
}

TEST(QuickWindow, TrayCodes) {
  struct Case {
    int code;
    std::vector<std::string> calls;
  } cases[] = {
      {1, {}}, {2, {"show", "topmost"}}, {3, {"menu:395,295"}}, {0, {}}, {4, {}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.view.cursor = {400, 300};
    h.window.OnTrayNotify(c.code);
    EXPECT_EQ(h.view.Calls(), c.calls) << c.code;
  }
}

// The user started the program again: the window comes forward, activated (a translation's
// popup is not).
TEST(QuickWindow, AnotherStartShowsTheWindowActivated) {
  Harness h;
  h.window.OnAnotherStart();
  EXPECT_EQ(h.view.Calls(), (std::vector<std::string>{"show", "topmost", "notopmost"}));
}

TEST(QuickWindow, MenuItems) {
  Harness h;
  h.window.OnCreate();
  h.view.Clear();
  h.window.OnMenu(MenuItem::Settings);
  h.window.OnMenu(MenuItem::Translator);
  EXPECT_EQ(h.opener.opened, (std::vector<std::string>{"settings", "translator"}));
  EXPECT_TRUE(h.exits.empty());
  h.window.OnMenu(MenuItem::Exit);
  EXPECT_EQ(h.view.Calls(), std::vector<std::string>{"tray-"});
  EXPECT_EQ(h.exits, std::vector<int>{0});
}

}  // namespace
}  // namespace talvo
