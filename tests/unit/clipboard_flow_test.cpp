// The clipboard translation on fakes: the hotkeys drive the flow as the poller would.
#include "ui/clipboard_flow.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "support/counting_threads.h"
#include "support/fakes.h"
#include "support/rendezvous.h"
#include "support/ui_fakes.h"
#include "ui/quick_window.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using testing::TwoSections;

using testing::FakeClipboard;
using testing::FakeKeys;
using testing::FakeQuickWindow;
using testing::FakeThreads;
using testing::FakeTimer;
using testing::Key;

constexpr int kCtrlKey = 17, kShiftKey = 16, kC = 'C';

// Waits, as it goes, until the engines' threads have ended: they call back into the flow.
struct AwaitThreads {
  testing::CountingThreads& threads;
  ~AwaitThreads() {
    while (threads.running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

struct Harness {
  Harness() { RegisterTranslationHotkeys(hotkeys, flow); }

  // One press of C with the modifiers held, seen by two ticks; then the threads run.
  void Press(std::initializer_list<int> modifiers) {
    for (int vk : modifiers) keys.Set(vk, Key::Down);
    keys.Set(kC, Key::Down);
    timer.Tick();
    keys.ReleaseAll();
    timer.Tick();
    threads.RunAll();
  }
  testing::PlainEngine Engine(const char* name, std::vector<Text>& saw) {
    return [name, &saw, this](const Text& text, const StillWanted&) {
      std::lock_guard lock(engineMutex);
      saw.push_back(text);
      return name + ("(" + text + ")");
    };
  }
  int Popups() { return window.Count("show-inactive"); }

  FakeKeys keys;
  FakeTimer timer;
  FakeThreads threads;
  Hotkeys hotkeys{keys, timer, threads};
  FakeClipboard clipboard;
  FakeQuickWindow window;
  std::atomic<std::int32_t> copyPending{0};
  std::mutex engineMutex;
  std::vector<Text> googleSaw, icibaSaw;
  ClipboardFlow flow{{clipboard, window, TwoSections(Engine("G", googleSaw), Engine("Y", icibaSaw)),
                      copyPending, [this] { return clipboard.now.load(); }}};
};

TEST(ClipboardFlow, ModeTable) {
  struct Case {
    bool first, second;
    int afterCtrlC, afterLoneC;  // popups
  } cases[] = {
      {true, false, 1, 1},   // immediate: a lone C afterwards adds nothing
      {false, true, 0, 1},   // second C
      {false, false, 0, 0},  // neither
  };
  for (const Case& c : cases) {
    Harness h;
    h.window.checked = {{CheckBox::First, c.first}, {CheckBox::Second, c.second}};
    h.clipboard.Copy("word");
    h.Press({kCtrlKey});
    EXPECT_EQ(h.Popups(), c.afterCtrlC) << c.first << c.second;
    EXPECT_EQ(h.copyPending.load(), 1);
    h.Press({});
    EXPECT_EQ(h.Popups(), c.afterLoneC) << c.first << c.second;
  }
}

TEST(ClipboardFlow, SecondCModeSequence) {
  Harness h;
  h.window.checked = {{CheckBox::First, false}, {CheckBox::Second, true}};
  h.clipboard.Copy("one");
  h.Press({kCtrlKey});
  h.Press({kShiftKey});  // a capital C shows nothing
  EXPECT_EQ(h.Popups(), 0);
  h.clipboard.Copy("two");
  h.Press({});  // translates what is on the clipboard now
  EXPECT_EQ(h.Popups(), 1);
  EXPECT_EQ(h.googleSaw, std::vector<Text>{"two"});
  EXPECT_EQ(h.copyPending.load(), 0);
  h.Press({});
  EXPECT_EQ(h.Popups(), 1);
  EXPECT_TRUE(h.clipboard.waits.empty());  // the lone C does not wait for a copy
}

TEST(ClipboardFlow, SwitchingModesAfterACtrlCTranslatesOnTheNextLoneC) {
  Harness h;
  h.window.checked = {{CheckBox::First, true}, {CheckBox::Second, false}};
  h.clipboard.Copy("word");
  h.Press({kCtrlKey});
  h.window.checked = {{CheckBox::First, false}, {CheckBox::Second, true}};
  h.Press({});
  EXPECT_EQ(h.Popups(), 2);
}

TEST(ClipboardFlow, ComposedTextAndWindowSteps) {
  Harness h;
  h.window.checked = {{CheckBox::First, true}};
  h.clipboard.Copy("hello");
  h.Press({kCtrlKey});
  // Up at the first result, the other section under way; the second only changes the text.
  const Text google = FromUtf8("谷歌翻译\r\n") + "G(hello)" + FromUtf8("\r\n\r\n有道翻译\r\n");
  EXPECT_EQ(h.window.Calls(),
            (std::vector<std::string>{"text:" + google + FromUtf8("（翻译中…）"), "show-inactive",
                                      "topmost", "notopmost", "update:" + google + "Y(hello)"}));
}

TEST(ClipboardFlow, OneReadForBothEngines) {
  Harness h;
  h.window.checked = {{CheckBox::First, true}};
  h.clipboard.Copy("x");
  h.clipboard.readQueue = {"first", "second"};
  h.Press({kCtrlKey});
  EXPECT_EQ(h.googleSaw, std::vector<Text>{"first"});
  EXPECT_EQ(h.icibaSaw, std::vector<Text>{"first"});
  EXPECT_EQ(h.clipboard.reads, 1);
}

// Both calls are under way at once: each engine waits until the other has started, which
// one after the other would never happen. The window pops up once, whichever lands first.
TEST(ClipboardFlow, BothEnginesAtOnce) {
  FakeClipboard clipboard;
  FakeQuickWindow window;
  clipboard.Copy("text");
  std::atomic<std::int32_t> copyPending{0};
  std::mutex m;
  std::condition_variable cv;
  int started = 0;
  const auto engine = [&](const char* name) {
    return [&, name](const Text& t, const StillWanted&) {
      std::unique_lock lock(m);
      ++started;
      cv.notify_all();
      const bool both = cv.wait_for(lock, std::chrono::seconds(10), [&] { return started == 2; });
      return both ? name + t : Text("alone");
    };
  };
  testing::CountingThreads threads;
  ClipboardFlow flow{{clipboard, window, TwoSections(engine("G:"), engine("Y:")), copyPending,
                      [&] { return clipboard.now.load(); }, &threads}};
  const AwaitThreads await{threads};
  flow.ShowTranslation();
  const Text both =
      FromUtf8("谷歌翻译\r\n") + "G:text" + FromUtf8("\r\n\r\n有道翻译\r\n") + "Y:text";
  for (int i = 0; i < 1000 && window.LastText() != both; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto calls = window.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].rfind("text:", 0), 0u);
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.end()),
            (std::vector<std::string>{"show-inactive", "topmost", "notopmost", "update:" + both}));
  EXPECT_EQ(clipboard.reads, 1);

  // No thread to be had: one after the other, the same result.
  FakeThreads none;
  none.refuse = true;
  FakeQuickWindow second;
  ClipboardFlow alone{{clipboard, second,
                       TwoSections([](const Text& t, const StillWanted&) { return "G:" + t; },
                                   [](const Text& t, const StillWanted&) { return "Y:" + t; }),
                       copyPending, [&] { return clipboard.now.load(); }, &none}};
  alone.ShowTranslation();
  EXPECT_EQ(second.LastText(),
            FromUtf8("谷歌翻译\r\n") + "G:text" + FromUtf8("\r\n\r\n有道翻译\r\n") + "Y:text");
}

// An engine that holds its result until the test opens the gate.
struct Gate {
  void Open() {
    std::lock_guard lock(m);
    open = true;
    cv.notify_all();
  }
  void Wait() {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return open; });
  }
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
};

template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

const Text kGoogle = FromUtf8("谷歌翻译\r\n"), kIciba = FromUtf8("\r\n\r\n有道翻译\r\n"),
           kUnderWay = FromUtf8("（翻译中…）");

// A slow Google does not hold back iciba's result: the window comes up with it and Google's
// section under way, and Google's result only changes the text when it lands, even when the
// user has hidden the window meanwhile.
TEST(ClipboardFlow, TheWindowComesUpAtTheFirstResultAndTheSecondOnlyChangesTheText) {
  FakeClipboard clipboard;
  FakeQuickWindow window;
  clipboard.Copy("text");
  std::atomic<std::int32_t> copyPending{0};
  Gate google;
  testing::CountingThreads threads;
  ClipboardFlow flow{{clipboard, window,
                      TwoSections(
                          [&](const Text& t, const StillWanted&) {
                            google.Wait();
                            return "G:" + t;
                          },
                          [](const Text& t, const StillWanted&) { return "Y:" + t; }),
                      copyPending, [&] { return clipboard.now.load(); }, &threads}};
  const AwaitThreads await{threads};
  std::thread press([&] { flow.ShowTranslation(); });
  ASSERT_TRUE(WaitFor([&] { return window.Count("notopmost") == 1; }));
  EXPECT_EQ(window.Calls(),
            (std::vector<std::string>{"text:" + kGoogle + kUnderWay + kIciba + "Y:text",
                                      "show-inactive", "topmost", "notopmost"}));
  window.Clear();
  window.Hide();  // the user hides it before Google answers
  google.Open();
  press.join();
  EXPECT_EQ(window.Calls(),
            (std::vector<std::string>{"hide", "update:" + kGoogle + "G:text" + kIciba + "Y:text"}));
}

// Which section says what when an engine ends without a result; the window comes up only with
// a result, or once both have ended.
TEST(ClipboardFlow, AnEmptySectionSaysWhy) {
  const Translation unreachable{Text(), CallFailure::Unreachable, HttpAnswer::Route::Unknown};
  const Translation refused{Text(), CallFailure::Refused, HttpAnswer::Route::Direct};
  const Translation proxy{Text(), CallFailure::ProxyRefused, HttpAnswer::Route::Proxy};
  const Translation direct{Text(), CallFailure::Unreachable, HttpAnswer::Route::Direct};
  const struct {
    const char* name;
    Translation google, iciba;
    bool googleDown;
    std::vector<std::string> calls;
  } cases[] = {
      {"Google unreachable, iciba answers: up at iciba's result",
       unreachable,
       Translation("Y"),
       false,
       {"text:" + kGoogle + kUnderWay + kIciba + "Y", "show-inactive", "topmost", "notopmost",
        "update:" + kGoogle + FromUtf8(texts::kUnreachable) + kIciba + "Y"}},
      {"both fail: up once both have ended",
       refused,
       proxy,
       false,
       {"text:" + kGoogle + FromUtf8(texts::kRefused) + kIciba + FromUtf8(texts::kProxyRefused),
        "show-inactive", "topmost", "notopmost"}},
      {"a direct connection that got nowhere says so",
       direct,
       Translation("Y"),
       false,
       {"text:" + kGoogle + kUnderWay + kIciba + "Y", "show-inactive", "topmost", "notopmost",
        "update:" + kGoogle + FromUtf8(texts::kUnreachableDirect) + kIciba + "Y"}},
      {"Google known down: its section says so before its short call ends",
       Translation("G"),
       Translation("Y"),
       true,
       {"text:" + kGoogle + FromUtf8(texts::kUnreachable) + kIciba + "Y", "show-inactive",
        "topmost", "notopmost", "update:" + kGoogle + "G" + kIciba + "Y"}},
  };
  for (const auto& c : cases) {
    FakeClipboard clipboard;
    FakeQuickWindow window;
    clipboard.Copy("text");
    std::atomic<std::int32_t> copyPending{0};
    // iciba ends first: Google waits for it.
    Gate icibaDone;
    testing::CountingThreads threads;
    ClipboardFlow flow{{clipboard, window,
                        TwoSections(
                            [&](const Text&, const StillWanted&) {
                              icibaDone.Wait();
                              // iciba's result, when it has one, is up first.
                              if (!c.iciba.text.empty())
                                WaitFor([&] { return window.Count("notopmost") == 1; });
                              return c.google;
                            },
                            [&](const Text&, const StillWanted&) {
                              Translation result = c.iciba;
                              icibaDone.Open();
                              return result;
                            },
                            [&] { return c.googleDown; }),
                        copyPending, [&] { return clipboard.now.load(); }, &threads}};
    const AwaitThreads await{threads};
    flow.ShowTranslation();
    EXPECT_TRUE(WaitFor([&] { return window.Calls() == c.calls; }))
        << c.name << "\n"
        << ::testing::PrintToString(window.Calls());
  }
}

// A newer press wins: the older press's second result, landing after the newer press started,
// changes nothing.
TEST(ClipboardFlow, NoResultOfAnOlderPressLandsOnceANewerOneStarted) {
  FakeClipboard clipboard;
  FakeQuickWindow window;
  std::atomic<std::int32_t> copyPending{0};
  Gate older;
  testing::CountingThreads threads;
  ClipboardFlow flow{{clipboard, window,
                      TwoSections([](const Text& t, const StillWanted&) { return "G:" + t; },
                                  [&](const Text& t, const StillWanted&) {
                                    if (t == "old") older.Wait();
                                    return "Y:" + t;
                                  }),
                      copyPending, [&] { return clipboard.now.load(); }, &threads}};
  const AwaitThreads await{threads};
  clipboard.Copy("old");
  flow.ShowTranslation();  // Google's "G:old" is up; iciba's still held
  clipboard.Copy("new");
  flow.ShowTranslation();
  const Text newer = kGoogle + "G:new" + kIciba + "Y:new";
  ASSERT_TRUE(WaitFor([&] { return window.LastText() == newer; }));
  window.Clear();
  older.Open();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(window.Calls(), std::vector<std::string>{});
}

// Each result shown goes to the history under its press's key, the text as the engines got
// it; an older press's late result, not shown, is not kept.
TEST(ClipboardFlow, EveryResultShownIsKeptUnderItsPress) {
  struct Sink : HistorySink {
    void Record(std::uint64_t key, ShownFrom from, const Text& source, const Text& heading,
                const Text& result, int place) override {
      std::lock_guard lock(mutex);
      kept.push_back(std::to_string(key) + (from == ShownFrom::Press ? " press " : " ? ") + source +
                     "|" + std::to_string(place) + heading + "|" + result);
    }
    std::uint64_t NewKey() override { return ++keys; }
    void AddToBook(std::uint64_t) override {}
    std::mutex mutex;
    std::vector<std::string> kept;
    std::uint64_t keys = 0;
  } sink;
  FakeClipboard clipboard;
  FakeQuickWindow window;
  std::atomic<std::int32_t> copyPending{0};
  Gate older;
  testing::CountingThreads threads;
  ClipboardFlow flow{{clipboard, window,
                      TwoSections([](const Text& t, const StillWanted&) { return "G:" + t; },
                                  [&](const Text& t, const StillWanted&) {
                                    if (t == "old") older.Wait();
                                    return t == "failing" ? Text() : "Y:" + t;
                                  }),
                      copyPending, [&] { return clipboard.now.load(); }, &threads, &sink}};
  const AwaitThreads await{threads};
  clipboard.Copy("old");
  flow.ShowTranslation();
  clipboard.Copy("a line that was\nwrapped");
  flow.ShowTranslation();
  ASSERT_TRUE(
      WaitFor([&] { return window.LastText().value_or(Text()).find("Y:a line") != Text::npos; }));
  older.Open();
  clipboard.Copy("failing");
  flow.ShowTranslation();
  ASSERT_TRUE(
      WaitFor([&] { return window.LastText().value_or(Text()).find("G:failing") != Text::npos; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(flow.ShownHistoryKey(), 3u);  // what the word book button adds
  std::lock_guard lock(sink.mutex);
  std::sort(sink.kept.begin(), sink.kept.end());
  EXPECT_EQ(sink.kept, (std::vector<std::string>{
                           "1 press old|0" + FromUtf8("谷歌翻译") + "|G:old",
                           "2 press a line that was\nwrapped|0" + FromUtf8("谷歌翻译") +
                               "|G:a line that was\nwrapped",
                           "2 press a line that was\nwrapped|1" + FromUtf8("有道翻译") +
                               "|Y:a line that was\nwrapped",
                           "3 press failing|0" + FromUtf8("谷歌翻译") + "|G:failing",
                       }));
}

// Second-C mode: the copy is taken as the translation starts, so a C typed while an engine
// still runs translates nothing again.
TEST(ClipboardFlow, TheSecondCTakesTheCopyWhenTheTranslationStarts) {
  FakeClipboard clipboard;
  FakeQuickWindow window;
  window.checked = {{CheckBox::Second, true}};
  clipboard.Copy("text");
  std::atomic<std::int32_t> copyPending{1};
  Gate google;
  std::atomic<int> calls{0};
  testing::CountingThreads threads;
  ClipboardFlow flow{{clipboard, window,
                      TwoSections(
                          [&](const Text& t, const StillWanted&) {
                            ++calls;
                            google.Wait();
                            return "G:" + t;
                          },
                          [](const Text& t, const StillWanted&) { return "Y:" + t; }),
                      copyPending, [&] { return clipboard.now.load(); }, &threads}};
  const AwaitThreads await{threads};
  std::thread press([&] { flow.TranslateOnSecondC(1000002); });
  ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
  EXPECT_EQ(copyPending.load(), 0);
  flow.TranslateOnSecondC(1000002);  // a C typed meanwhile
  google.Open();
  press.join();
  EXPECT_EQ(calls.load(), 1);
}

TEST(ClipboardFlow, WaitsForTheCopyThatFollowsTheKey) {
  struct Case {
    const char* name;
    std::int64_t lastChangeBeforeFiring;  // ms; negative: no change at all
    std::optional<std::pair<int, Text>> scheduled;
    std::vector<int> waits;
    std::vector<Text> translated;  // nothing: no copy, so nothing is sent
  } cases[] = {
      {"copied 5 ms before the tick", 5, std::nullopt, {}, {"old"}},
      {"copied 20 ms before the tick", 20, std::nullopt, {}, {"old"}},
      {"lands 100 ms after", 60000, std::pair<int, Text>{100, "new"}, {500}, {"new"}},
      {"never changes", -1, std::nullopt, {500}, {}},
      {"lands too late", 21, std::pair<int, Text>{600, "new"}, {500}, {}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.window.checked = {{CheckBox::First, true}};
    h.clipboard.text = "old";
    if (c.lastChangeBeforeFiring >= 0) {
      h.clipboard.stamp = {7, h.clipboard.now - c.lastChangeBeforeFiring};
    }
    h.clipboard.scheduled = c.scheduled;
    h.Press({kCtrlKey});
    EXPECT_EQ(h.clipboard.waits, c.waits) << c.name;
    EXPECT_EQ(h.googleSaw, c.translated) << c.name;
    EXPECT_EQ(h.icibaSaw, c.translated) << c.name;
    EXPECT_EQ(h.Popups(), static_cast<int>(c.translated.size())) << c.name;
  }
}

TEST(ClipboardFlow, SecretContentReachesNoEngine) {
  Harness h;
  h.window.checked = {{CheckBox::First, true}};
  h.clipboard.Copy("hunter2");
  h.clipboard.secret = true;
  h.Press({kCtrlKey});
  EXPECT_TRUE(h.googleSaw.empty());
  EXPECT_TRUE(h.icibaSaw.empty());
  EXPECT_EQ(h.Popups(), 0);
}

// A Ctrl+C that copies nothing (a terminal's interrupt, nothing selected), a copy with no
// text (an image, files) and a Ctrl+C in one of the program's own windows send nothing and
// pop up nothing; a copy that is not one is not noted for the second C either.
TEST(ClipboardFlow, NoCopyNoTextOrOwnWindowSendsNothing) {
  struct Case {
    const char* name;
    bool changes;  // the clipboard changes at the key
    Text text;
    bool focused;          // one of the program's windows has the focus
    bool noted;            // copyPending set by the Ctrl+C
    bool loneCTranslates;  // in the second-C mode, a lone C then translates
  } cases[] = {
      {"a copy", true, "word", false, true, true},
      {"nothing copied", false, "old", false, false, false},
      {"an image", true, "", false, true, false},
      {"out of the program's window", true, "result", true, false, false},
  };
  for (const Case& c : cases) {
    for (const bool immediate : {true, false}) {
      Harness h;
      h.window.checked = {{CheckBox::First, immediate}, {CheckBox::Second, !immediate}};
      h.window.focused = c.focused;
      h.clipboard.text = c.text;
      if (c.changes) h.clipboard.Copy(c.text);
      h.Press({kCtrlKey});
      EXPECT_EQ(h.copyPending.load(), c.noted ? 1 : 0) << c.name;
      h.Press({});
      const bool translated = immediate ? c.noted && !c.text.empty() : c.loneCTranslates;
      EXPECT_EQ(h.Popups(), translated ? 1 : 0) << c.name << (immediate ? ", immediate" : "");
      EXPECT_EQ(h.googleSaw.size(), translated ? 1u : 0u) << c.name;
      EXPECT_EQ(h.icibaSaw.size(), translated ? 1u : 0u) << c.name;
      // A lone C that found no text leaves the Ctrl+C noted for the next one.
      if (!immediate && c.noted) {
        EXPECT_EQ(h.copyPending.load(), translated ? 0 : 1) << c.name;
      }
    }
  }
}

TEST(ClipboardFlow, AnOlderPressNeverReplacesANewerPressesResult) {
  FakeClipboard clipboard;
  FakeQuickWindow window;
  window.checked = {{CheckBox::First, true}};
  clipboard.Copy("slow");
  std::atomic<std::int32_t> copyPending{0};
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  ClipboardFlow flow{{clipboard, window,
                      TwoSections(
                          [&](const Text& t, const StillWanted&) {
                            if (t == "slow") {
                              std::unique_lock lock(m);
                              cv.wait(lock, [&] { return release; });
                            }
                            return t;
                          },
                          [](const Text& t, const StillWanted&) { return t; }),
                      copyPending, [&] { return clipboard.now.load(); }}};
  std::thread first([&] { flow.TranslateCopiedText(1000001); });
  while (clipboard.reads == 0) std::this_thread::yield();
  clipboard.Copy("fast");
  std::thread second([&] { flow.TranslateCopiedText(1000001); });
  second.join();
  const Text google = FromUtf8("谷歌翻译\r\n"), iciba = FromUtf8("\r\n\r\n有道翻译\r\n");
  EXPECT_EQ(window.LastText(), google + "fast" + iciba + "fast");
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  first.join();
  // The slow first press ends after the second: the window keeps the second's result.
  EXPECT_EQ(window.LastText(), google + "fast" + iciba + "fast");
  EXPECT_EQ(window.Count("show-inactive"), 1);
}

TEST(ClipboardFlow, APressThatReadsSlowlyIsStillTheOlderOne) {
  // The first press's read of the clipboard (a large copy) ends after the second press has
  // shown its result: the first is older and none of its results land.
  FakeClipboard clipboard;
  FakeQuickWindow window;
  window.checked = {{CheckBox::First, true}};
  clipboard.Copy("slow");
  std::atomic<std::int32_t> copyPending{0};
  // The first press meets the test when its read begins, and again when it may end.
  testing::Rendezvous reading(2);
  clipboard.beforeRead = [&](int reads) {
    if (reads != 0) return;
    reading.ArriveAndWait();
    reading.ArriveAndWait();
    // The read gives what was copied when it began.
    clipboard.readQueue = {"slow"};
  };
  const auto same = [](const Text& t, const StillWanted&) { return t; };
  ClipboardFlow flow{{clipboard, window, TwoSections(same, same), copyPending,
                      [&] { return clipboard.now.load(); }}};
  std::thread first([&] { flow.TranslateCopiedText(1000001); });
  reading.ArriveAndWait();
  clipboard.Copy("fast");
  std::thread second([&] { flow.TranslateCopiedText(1000001); });
  second.join();
  const Text google = FromUtf8("\u8c37\u6b4c\u7ffb\u8bd1\r\n"),
             iciba = FromUtf8("\r\n\r\n\u6709\u9053\u7ffb\u8bd1\r\n");
  EXPECT_EQ(window.LastText(), google + "fast" + iciba + "fast");
  reading.ArriveAndWait();
  first.join();
  EXPECT_EQ(window.LastText(), google + "fast" + iciba + "fast");
  EXPECT_EQ(window.Count("show-inactive"), 1);
}

TEST(ClipboardFlow, APressANewerOneReplacedIsNoLongerWanted) {
  // The first press's engines are still at work when the second press starts: from then on
  // they are told the first press's result is not wanted (so they send nothing more); the
  // second press's are.
  FakeClipboard clipboard;
  FakeQuickWindow window;
  window.checked = {{CheckBox::First, true}};
  clipboard.Copy("first");
  std::atomic<std::int32_t> copyPending{0};
  testing::Rendezvous working(2);
  std::mutex mutex;
  std::map<Text, std::vector<bool>> wantedAtEnd;
  bool blocked = false;  // the first press's first engine waits for the second press
  const auto engine = [&](const Text& t, const StillWanted& wanted) {
    if (t == "first" && !std::exchange(blocked, true)) {
      EXPECT_TRUE(wanted());
      working.ArriveAndWait();  // the second press starts meanwhile
      working.ArriveAndWait();
    }
    std::lock_guard lock(mutex);
    wantedAtEnd[t].push_back(wanted());
    return t;
  };
  ClipboardFlow flow{{clipboard, window, TwoSections(engine, engine), copyPending,
                      [&] { return clipboard.now.load(); }}};
  std::thread first([&] { flow.TranslateCopiedText(1000001); });
  working.ArriveAndWait();
  clipboard.Copy("second");
  flow.TranslateCopiedText(1000001);
  working.ArriveAndWait();
  first.join();
  EXPECT_EQ(wantedAtEnd["first"], (std::vector<bool>{false, false}));
  EXPECT_EQ(wantedAtEnd["second"], (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

// Sections of the user's choice: each heading as chosen, in order; a streaming engine pops
// the window up with its first words and fills its section as it goes; a later result only
// updates the text.
TEST(ClipboardFlowSections, ChosenSectionsStreamAndFillInOrder) {
  testing::FakeClipboard clipboard;
  testing::FakeQuickWindow window;
  clipboard.Copy("text");
  std::atomic<std::int32_t> copyPending{0};
  const auto sections = [] {
    const Translate chat = [](const Text& t, const StillWanted&, const SoFar& soFar) {
      soFar("first");
      soFar("first words");
      return Translation("first words of " + t);
    };
    const Translate refused = [](const Text&, const StillWanted&, const SoFar&) {
      Translation none(Text(), CallFailure::Refused, HttpAnswer::Route::Direct);
      none.refusal = Refusal::QuotaUsed;
      none.message = "Quota Exceeded";
      return none;
    };
    const Translate plain = [](const Text& t, const StillWanted&, const SoFar&) {
      return Translation("G:" + t);
    };
    return std::vector<FlowSection>{{"A", chat}, {"B", refused}, {"C", plain}};
  };
  ClipboardFlow flow{{clipboard, window, sections, copyPending}};
  ASSERT_TRUE(flow.ShowTranslation());
  const Text waiting = FromUtf8("（翻译中…）");
  const auto shown = [](const Text& a, const Text& b, const Text& c) {
    return "A\r\n" + a + "\r\n\r\nB\r\n" + b + "\r\n\r\nC\r\n" + c;
  };
  const std::vector<std::string> calls = window.Calls();
  ASSERT_GE(calls.size(), 6u);
  // Up at the first words, the others still under way.
  EXPECT_EQ(calls[0], "text:" + shown("first", waiting, waiting));
  EXPECT_EQ(window.Count("show-inactive"), 1);
  EXPECT_EQ(window.LastText(),
            shown("first words of text",
                  FromUtf8("（额度已用完：账户余额不足或本月的免费字符已用完）\r\n服务的说明："
                           "Quota Exceeded"),
                  "G:text"));
}

// No engine chosen: nothing is read, sent or shown.
TEST(ClipboardFlowSections, NoSectionsShowNothing) {
  testing::FakeClipboard clipboard;
  testing::FakeQuickWindow window;
  clipboard.Copy("text");
  std::atomic<std::int32_t> copyPending{0};
  ClipboardFlow flow{{clipboard, window, [] { return std::vector<FlowSection>{}; }, copyPending}};
  EXPECT_FALSE(flow.ShowTranslation());
  EXPECT_TRUE(window.Calls().empty());
}

}  // namespace
}  // namespace talvo
