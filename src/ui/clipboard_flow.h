// Clipboard translation: Ctrl+C (or Ctrl+C and then a lone C) translates the clipboard text
// with both engines and pops QuickWindow up at the first result, filling the other section
// in when its engine ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/clipboard.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "translate/translation.h"
#include "ui/quick_window_view.h"

namespace talvo {

// An engine as the windows call it: the text, and whether its result is still wanted.
using Translate = std::function<Translation(const Text&, const StillWanted&)>;

struct ClipboardFlowParts {
  Clipboard& clipboard;
  QuickWindowOps& window;
  Translate google, iciba;
  std::atomic<std::int32_t>& copyPending;
  std::function<std::int64_t()> nowMs = MonotonicMs;
  // Where iciba's call runs while Google's runs on the routine's own thread, so that each
  // result shows as it comes; none: one after the other.
  ThreadStarter* engineThreads = nullptr;
  // Whether each service's last call reached none of its doors; empty: never known down.
  std::function<bool()> googleDown = {}, icibaDown = {};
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

  // False when the clipboard holds no text: nothing is sent and nothing pops up. Otherwise
  // started() runs before the engines do. The window pops up once, at the first result (or
  // when both engines have ended without one); the other result only changes the text. A
  // press's results land only while no later press has started.
  bool ShowTranslation(const std::function<void()>& started = {});

 private:
  struct Press;
  void Land(const std::shared_ptr<Press>& press, bool google, Translation result);

  ClipboardFlowParts parts_;
  std::mutex shown_;  // the check and the change of the window, together
  // The newest press; only its results land, and only its calls send requests. Changed
  // under shown_.
  std::atomic<std::uint64_t> latest_{0};
};

}  // namespace talvo
