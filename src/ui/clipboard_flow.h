// Clipboard translation: Ctrl+C (or Ctrl+C and then a lone C) translates the clipboard text
// with both engines and pops QuickWindow up with the two results.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/clipboard.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "ui/quick_window_view.h"

namespace talvo {

using Translate = std::function<Text(const Text&)>;

struct ClipboardFlowParts {
  Clipboard& clipboard;
  QuickWindowOps& window;
  Translate google, iciba;
  std::atomic<std::int32_t>& copyPending;
  std::function<std::int64_t()> nowMs = MonotonicMs;
  // Where iciba's call runs while Google's runs on the routine's own thread, so that a
  // popup costs the slower engine, not the sum; none: one after the other.
  ThreadStarter* engineThreads = nullptr;
};

class ClipboardFlow {
 public:
  // A change this long before the routine starts still counts as the copy's: the poller
  // sees the C key up to one 10 ms period late, and a fast application copies within that
  // time; the same again covers the key mirror, the thread start and the change
  // notification's own delivery. Two copies this close together do not come from a person.
  static constexpr int kPollSlackMs = 20;
  // How long Ctrl+C waits for the copying application to put its text on the clipboard.
  static constexpr int kCopyWaitMs = 500;

  explicit ClipboardFlow(ClipboardFlowParts parts) : parts_(std::move(parts)) {}

  // Hotkey routines; each runs on a thread of its own. Ctrl+C counts only when the clipboard
  // changes within the copy wait (a Ctrl+C that copied nothing, say in a terminal, is no
  // copy), and neither key counts while one of the program's own windows has the focus (the
  // user copies out of it).
  void TranslateCopiedText(std::intptr_t id);
  void TranslateOnSecondC(std::intptr_t id);

  // False when the clipboard holds no text: nothing is sent and nothing pops up. A press's
  // results change the window only if no later press has changed it already.
  bool ShowTranslation();

 private:
  ClipboardFlowParts parts_;
  std::atomic<std::uint64_t> presses_{0};
  std::mutex shown_;              // the check and the change of the window, together
  std::uint64_t shownPress_ = 0;  // the press whose results the window shows
};

}  // namespace talvo
