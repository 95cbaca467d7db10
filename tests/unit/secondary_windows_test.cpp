// SettingsWindow and TranslatorWindow logic on fake views.
#include <gtest/gtest.h>

#include <mutex>

#include "support/fakes.h"
#include "support/ui_fakes.h"
#include "ui/quick_window.h"
#include "ui/settings_window.h"
#include "ui/texts.h"
#include "ui/translator_window.h"

namespace talvo {
namespace {

using testing::TwoSections;

using testing::FakeQuickWindow;

class FakeSettingsView final : public SettingsView {
 public:
  bool IsChecked(CheckBox box) override { return checked[box]; }
  void SetChecked(CheckBox box, bool on) override { checked[box] = on; }
  bool IsHistoryOn() override { return historyOn; }
  void SetHistoryOn(bool on, bool available) override {
    historyOn = on;
    historyAvailable = available;
  }
  bool Confirm(const Text& question) override {
    asked = question;
    return answer;
  }
  bool historyOn = false, historyAvailable = false, answer = false;
  Text asked;
  // What a click does to a toggling box before the click step runs.
  void Toggle(CheckBox box) { checked[box] = !checked[box]; }
  std::map<CheckBox, bool> checked;
};

using Pair = std::pair<bool, bool>;

Pair PairOf(FakeQuickWindow& quick) {
  return {quick.checked[CheckBox::First], quick.checked[CheckBox::Second]};
}
Pair PairOf(FakeSettingsView& view) {
  return {view.checked[CheckBox::First], view.checked[CheckBox::Second]};
}

// "保存翻译历史" shows the kept choice; off stops the recording and clears only when the
// user says so; with no history kept the box is greyed and does nothing.
TEST(SettingsWindow, TheHistorySwitch) {
  for (const bool clearToo : {false, true}) {
    FakeQuickWindow quick;
    FakeSettingsView view;
    bool recording = true;
    int cleared = 0;
    SettingsWindow window(
        view, quick,
        {[&] { return recording; }, [&](bool on) { recording = on; }, [&] { ++cleared; }});
    window.OnCreate();
    EXPECT_TRUE(view.historyOn && view.historyAvailable);
    view.historyOn = false;
    view.answer = clearToo;
    window.OnHistoryClick();
    EXPECT_FALSE(recording);
    EXPECT_EQ(view.asked, FromUtf8(texts::kAskClearWhenOff));
    EXPECT_EQ(cleared, clearToo ? 1 : 0);
    view.historyOn = true;
    view.asked.clear();
    window.OnHistoryClick();
    EXPECT_TRUE(recording);
    EXPECT_TRUE(view.asked.empty());
  }
  FakeQuickWindow quick;
  FakeSettingsView view;
  SettingsWindow window(view, quick);
  window.OnCreate();
  EXPECT_FALSE(view.historyOn || view.historyAvailable);
  window.OnHistoryClick();
}

TEST(SettingsWindow, ClickTable) {
  struct Case {
    const char* name;
    Pair start;
    std::vector<CheckBox> clicks;
    Pair end;
  } cases[] = {
      {"second C chosen", {true, false}, {CheckBox::Second}, {false, true}},
      {"immediate dropped", {true, false}, {CheckBox::First}, {false, false}},
      {"immediate dropped and taken again",
       {true, false},
       {CheckBox::First, CheckBox::First},
       {true, false}},
      {"back from second C", {false, true}, {CheckBox::First}, {true, false}},
      {"second C dropped", {false, true}, {CheckBox::Second}, {false, false}},
      {"both off, then second C", {false, false}, {CheckBox::Second}, {false, true}},
  };
  for (const Case& c : cases) {
    FakeQuickWindow quick;
    quick.checked = {{CheckBox::First, c.start.first}, {CheckBox::Second, c.start.second}};
    FakeSettingsView view;
    SettingsWindow window(view, quick);
    window.OnCreate();
    EXPECT_EQ(PairOf(view), c.start) << c.name;
    for (const CheckBox box : c.clicks) {
      view.Toggle(box);
      window.OnClick(box);
      EXPECT_EQ(PairOf(view), PairOf(quick)) << c.name;
    }
    EXPECT_EQ(PairOf(quick), c.end) << c.name;
    // A window opened later shows the mode chosen before.
    FakeSettingsView reopened;
    SettingsWindow(reopened, quick).OnCreate();
    EXPECT_EQ(PairOf(reopened), c.end) << c.name;
  }
}

class FakeTranslatorView final : public TranslatorView {
 public:
  Text InputText() override { return input; }
  int EngineIndex() override { return engine; }
  void SetEngineNames(const std::vector<Text>& names) override { engineNames = names; }
  Text ResultText() override { return result; }
  void SetResultText(const Text& text) override {
    result = text;
    log.push_back("result:" + text);
  }
  void AppendResultText(const Text& text) override {
    result += text;
    log.push_back("append:" + text);
  }
  void SetButton(const Text& caption, bool enabled) override {
    log.push_back("button:" + caption + (enabled ? ":on" : ":off"));
  }
  void ShowMessage(const Text& text) override { log.push_back("message:" + text); }
  void OpenUrl(const Text& url) override { urls.push_back(url); }
  std::vector<Text> engineNames;
  bool WaitDispatching(int ms) override {
    log.push_back("wait:" + std::to_string(ms));
    if (onWait) onWait();
    return !closedDuringWait;
  }
  void Deliver(std::function<void()> done) override {
    std::lock_guard lock(mutex);
    delivered.push_back(std::move(done));
  }
  // What came back from the engines' threads, run as the window's thread would.
  void RunDelivered() {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(mutex);
      work.swap(delivered);
    }
    for (auto& done : work) done();
  }

  Text input, result;
  int engine = 0;
  bool closedDuringWait = false;
  std::function<void()> onWait;
  std::vector<std::string> log;
  std::vector<Text> urls;
  std::mutex mutex;
  std::vector<std::function<void()>> delivered;
};

struct TranslatorHarness {
  testing::FakeKeys keys;
  testing::FakeTimer timer;
  testing::FakeThreads threads;
  Hotkeys hotkeys{keys, timer, threads};
  testing::FakeClipboard clipboard;
  FakeQuickWindow quick;
  std::atomic<std::int32_t> copyPending{0};
  ClipboardFlow flow{{clipboard, quick,
                      TwoSections([](const Text&, const StillWanted&) { return Text(); },
                                  [](const Text&, const StillWanted&) { return Text(); }),
                      copyPending}};
  std::vector<Text> googleSaw, icibaSaw;
  Text engineResult = "译文";
  FakeTranslatorView view;
  TranslatorWindow window{view, hotkeys, flow,
                          TwoSections(
                              [this](const Text& t, const StillWanted&) {
                                googleSaw.push_back(t);
                                return "G:" + engineResult;
                              },
                              [this](const Text& t, const StillWanted&) {
                                icibaSaw.push_back(t);
                                return "Y:" + engineResult;
                              })};
};

TEST(TranslatorWindow, EmptyInputShowsTheMessageAndLeavesTheButton) {
  TranslatorHarness h;
  h.window.OnTranslate();
  h.window.OnOpenWebSites();
  const std::string message = "message:" + FromUtf8("请输入需要翻译的文本");
  EXPECT_EQ(h.view.log, (std::vector<std::string>{message, message}));
  EXPECT_TRUE(h.view.urls.empty());
  EXPECT_TRUE(h.googleSaw.empty() && h.icibaSaw.empty());
}

TEST(TranslatorWindow, EachEngineIndexAndTheButtonSequence) {
  struct Case {
    int index;
    const char* result;
  } cases[] = {{0, "G:"}, {1, "Y:"}, {2, "Y:"}};
  for (const Case& c : cases) {
    TranslatorHarness h;
    h.view.input = "line one\r\nline two";
    h.view.engine = c.index;
    h.window.OnTranslate();
    EXPECT_EQ(h.view.result, std::string(c.result) + h.engineResult) << c.index;
    EXPECT_EQ((c.index == 0 ? h.googleSaw : h.icibaSaw), std::vector<Text>{h.view.input});
    EXPECT_EQ(h.view.log,
              (std::vector<std::string>{"button:" + FromUtf8("正在翻译中") + ":off",
                                        std::string("result:") + c.result + h.engineResult,
                                        "wait:500", "button:" + FromUtf8("翻译") + ":on"}));
  }
}

TEST(TranslatorWindow, EmptyResultShowsTheFailureNotice) {
  TranslatorHarness h;
  FakeTranslatorView& view = h.view;
  TranslatorWindow window{view, h.hotkeys, h.flow,
                          TwoSections([](const Text&, const StillWanted&) { return Text(); },
                                      [](const Text&, const StillWanted&) { return Text(); })};
  view.input = "word";
  window.OnTranslate();
  EXPECT_EQ(view.result, FromUtf8("翻译失败，请更换翻译引擎或者双击翻译官网翻译"));
  EXPECT_EQ(view.log[2], "append:" + FromUtf8("翻译失败，请更换翻译引擎或者双击翻译官网翻译"));
}

// The failure notice stays as it was, and the next line says what happened.
TEST(TranslatorWindow, TheFailureNoticeIsFollowedByTheReason) {
  TranslatorHarness h;
  FakeTranslatorView& view = h.view;
  TranslatorWindow window{view, h.hotkeys, h.flow,
                          TwoSections(
                              [](const Text&, const StillWanted&) {
                                return Translation(Text(), CallFailure::Unreachable,
                                                   HttpAnswer::Route::Proxy);
                              },
                              [](const Text&, const StillWanted&) { return Text(); })};
  view.input = "word";
  window.OnTranslate();
  EXPECT_EQ(view.result, FromUtf8("翻译失败，请更换翻译引擎或者双击翻译官网翻译\r\n") +
                             FromUtf8(texts::kUnreachableByProxy));
}

TEST(TranslatorWindow, ClosedDuringTheWaitTouchesNothingAfterIt) {
  TranslatorHarness h;
  h.view.input = "word";
  h.view.closedDuringWait = true;
  h.window.OnTranslate();
  EXPECT_EQ(h.view.log.back(), "wait:500");
}

TEST(TranslatorWindow, HotkeysAreOffWhileTheWindowExists) {
  TranslatorHarness h;
  RegisterTranslationHotkeys(h.hotkeys, h.flow);
  h.window.OnCreate();
  EXPECT_EQ(h.hotkeys.table().at(1).id, 0);
  EXPECT_EQ(h.hotkeys.table().at(2).id, 0);
  h.window.OnDestroying();
  EXPECT_EQ(h.hotkeys.table().size(), 2u);
  EXPECT_EQ(h.hotkeys.table().at(1).id, 1000001);
  EXPECT_EQ(h.hotkeys.table().at(2).id, 1000002);
  EXPECT_EQ(h.timer.starts.size(), 1u);
}

// With threads, the engine runs off the window's thread: the button is off until the result
// comes back to the window's thread; a result that arrives after the window closed, or after
// it reopened, touches nothing.
TEST(TranslatorWindow, TheEngineRunsOffTheWindowsThread) {
  TranslatorHarness h;
  testing::FakeThreads engineThreads;
  TranslatorWindow window{h.view, h.hotkeys, h.flow,
                          TwoSections([](const Text& t, const StillWanted&) { return "G:" + t; },
                                      [](const Text& t, const StillWanted&) { return "Y:" + t; }),
                          &engineThreads};
  h.view.input = "word";
  window.OnTranslate();
  EXPECT_EQ(h.view.log, std::vector<std::string>{"button:" + FromUtf8("正在翻译中") + ":off"});
  EXPECT_EQ(engineThreads.pending.size(), 1u);
  engineThreads.RunAll();  // the engine's thread: nothing touches the window from there
  EXPECT_EQ(h.view.log.size(), 1u);
  h.view.RunDelivered();
  EXPECT_EQ(h.view.log,
            (std::vector<std::string>{"button:" + FromUtf8("正在翻译中") + ":off", "result:G:word",
                                      "wait:500", "button:" + FromUtf8("翻译") + ":on"}));

  // Closed while the engine runs: the late result is dropped.
  h.view.log.clear();
  window.OnTranslate();
  window.OnDestroying();
  engineThreads.RunAll();
  h.view.RunDelivered();
  EXPECT_EQ(h.view.log, std::vector<std::string>{"button:" + FromUtf8("正在翻译中") + ":off"});

  // The window (and its view) gone before the engine ends: nothing is handed to the view.
  {
    TranslatorWindow gone{h.view, h.hotkeys, h.flow,
                          TwoSections([](const Text& t, const StillWanted&) { return t; },
                                      [](const Text& t, const StillWanted&) { return t; }),
                          &engineThreads};
    gone.OnTranslate();
  }
  engineThreads.RunAll();
  EXPECT_TRUE(h.view.delivered.empty());

  // No thread to be had: on the window's thread, as before.
  h.view.log.clear();
  engineThreads.refuse = true;
  window.OnTranslate();
  EXPECT_EQ(h.view.log.at(1), "result:G:word");
}

TEST(TranslatorWindow, WebSitesInOrderWithTheTextEncoded) {
  struct Case {
    const char* input;
    const char* encoded;
  } cases[] = {
      {"hello world", "hello%20world"},
      {"AT&T #1?", "AT%26T%20%231%3F"},
      {"你好\r\n\"x\"", "%E4%BD%A0%E5%A5%BD%0D%0A%22x%22"},
  };
  for (const Case& c : cases) {
    TranslatorHarness h;
    h.view.input = FromUtf8(c.input);
    h.window.OnOpenWebSites();
    const std::string e = c.encoded;
    EXPECT_EQ(h.view.urls,
              (std::vector<Text>{
                  "https://translate.google.com/#view=home&op=translate&sl=auto&tl=zh-CN&text=" + e,
                  "https://fanyi.baidu.com/?aldtype=16047#en/zh/" + e,
                  "https://dict.youdao.com/w/eng/" + e, "https://www.iciba.com/" + e}))
        << c.input;
  }
}

}  // namespace
}  // namespace talvo
