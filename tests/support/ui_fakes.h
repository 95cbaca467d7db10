// Fakes of the clipboard and of QuickWindow's platform view.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "ui/clipboard_flow.h"
#include "ui/quick_window_view.h"

namespace talvo::testing {

// A test engine: the text and whether its result is still wanted.
using PlainEngine = std::function<Translation(const Text&, const StillWanted&)>;

// The popup's two default sections, "谷歌翻译" and "有道翻译", over two test engines.
inline std::function<std::vector<FlowSection>()> TwoSections(PlainEngine google, PlainEngine iciba,
                                                             std::function<bool()> googleDown = {},
                                                             std::function<bool()> icibaDown = {}) {
  const auto call = [](PlainEngine engine) -> Translate {
    return [engine](const Text& text, const StillWanted& wanted, const SoFar&) {
      return engine(text, wanted);
    };
  };
  return [google = call(std::move(google)), iciba = call(std::move(iciba)), googleDown, icibaDown] {
    return std::vector<FlowSection>{{FromUtf8("谷歌翻译"), google, googleDown},
                                    {FromUtf8("有道翻译"), iciba, icibaDown}};
  };
}

// Time is a number the test moves; a wait for a change takes the scheduled change, if it
// lands within the wait, or the whole wait.
class FakeClipboard final : public Clipboard {
 public:
  Text ReadText() override {
    if (beforeRead) beforeRead(readsStarted++);
    std::lock_guard lock(mutex_);
    ++reads;
    if (!readQueue.empty()) {
      Text next = readQueue.front();
      readQueue.erase(readQueue.begin());
      return next;
    }
    return secret ? Text() : text;
  }
  ClipboardStamp Stamp() override {
    std::lock_guard lock(mutex_);
    return stamp;
  }
  bool WaitForChange(std::uint64_t changes, int timeoutMs) override {
    std::lock_guard lock(mutex_);
    waits.push_back(timeoutMs);
    if (stamp.changes != changes) return true;
    if (scheduled && scheduled->first <= timeoutMs) {
      now += scheduled->first;
      SetLocked(scheduled->second);
      scheduled.reset();
      return true;
    }
    now += timeoutMs;
    return false;
  }
  // A copy at the current time.
  void Copy(const Text& newText) {
    std::lock_guard lock(mutex_);
    SetLocked(newText);
  }

  std::atomic<std::int64_t> now{1000000};
  Text text;
  bool secret = false;
  std::vector<Text> readQueue;          // served first, one per read
  std::function<void(int)> beforeRead;  // called with how many reads started before
  std::atomic<int> readsStarted{0};
  std::optional<std::pair<int, Text>> scheduled;  // lands this many ms into a wait
  std::vector<int> waits;
  std::atomic<int> reads{0};
  ClipboardStamp stamp;

 private:
  void SetLocked(const Text& newText) {
    text = newText;
    ++stamp.changes;
    stamp.lastChangeMs = now;
  }
  std::mutex mutex_;
};

class FakeQuickWindow final : public QuickWindowView {
 public:
  void SetResultText(const Text& text) override { Log("text", text); }
  void UpdateResultText(const Text& text) override { Log("update", text); }
  bool IsChecked(CheckBox box) override {
    std::lock_guard lock(mutex_);
    return checked[box];
  }
  void SetChecked(CheckBox box, bool on) override {
    std::lock_guard lock(mutex_);
    checked[box] = on;
  }
  void Show() override { Log("show"); }
  void ShowWithoutActivating() override { Log("show-inactive"); }
  bool ProgramHasFocus() override {
    std::lock_guard lock(mutex_);
    return focused;
  }
  void Hide() override { Log("hide"); }
  void SetTopmost(bool on) override { Log(on ? "topmost" : "notopmost"); }
  void AddTrayIcon(const Text& tip) override { Log("tray+", tip); }
  void RemoveTrayIcon() override { Log("tray-"); }
  ScreenPoint CursorPosition() override { return cursor; }
  void PopUpTrayMenu(int right, int top) override {
    Log("menu", std::to_string(right) + "," + std::to_string(top));
  }
  void SetBookButton(const Text& caption, bool enabled) override {
    std::lock_guard lock(mutex_);
    bookButton = caption + (enabled ? "" : " (off)");
  }
  std::string bookButton;  // not logged: the calls' order is the popup's

  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls;
  }
  // The text of the last SetResultText or UpdateResultText, or nothing.
  std::optional<Text> LastText() {
    std::lock_guard lock(mutex_);
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->rfind("text:", 0) == 0) return it->substr(5);
      if (it->rfind("update:", 0) == 0) return it->substr(7);
    }
    return std::nullopt;
  }
  int Count(const std::string& call) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls.clear();
  }

  std::map<CheckBox, bool> checked;
  ScreenPoint cursor;
  bool focused = false;  // one of the program's windows has the keyboard focus

 private:
  void Log(const std::string& what, const std::string& detail = {}) {
    std::lock_guard lock(mutex_);
    calls.push_back(detail.empty() ? what : what + ":" + detail);
  }
  std::mutex mutex_;
  std::vector<std::string> calls;
};

}  // namespace talvo::testing
