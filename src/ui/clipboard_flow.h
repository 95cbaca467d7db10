// Clipboard translation: Ctrl+C (or Ctrl+C and then a lone C) translates the clipboard text
// with both engines and pops QuickWindow up with the two results.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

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

  // Hotkey routines; each runs on a thread of its own.
  void TranslateCopiedText(std::intptr_t id);
  void TranslateOnSecondC(std::intptr_t id);

  void ShowTranslation();

 private:
  ClipboardFlowParts parts_;
};

}  // namespace talvo
