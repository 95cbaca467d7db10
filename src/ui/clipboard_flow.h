// Clipboard translation: Ctrl+C (or Ctrl+C and then a lone C) translates the clipboard text
// with the chosen engines and pops QuickWindow up at the first result, filling the other
// sections in as their engines answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/clipboard.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "translate/translation.h"
#include "ui/history_sink.h"
#include "ui/quick_window_view.h"

namespace talvo {

// An engine as the windows call it: the text, whether its result is still wanted, and where
// it shows a streamed answer so far.
using Translate = std::function<Translation(const Text&, const StillWanted&, const SoFar&)>;

// One section of the popup: its heading and its engine.
struct FlowSection {
  Text heading;  // one line, without its line break
  Translate translate;
  // Whether the service's last call reached none of its doors; empty: never known down.
  std::function<bool()> down = {};
};

struct ClipboardFlowParts {
  Clipboard& clipboard;
  QuickWindowOps& window;
  // The sections, in order, as chosen when the press starts.
  std::function<std::vector<FlowSection>()> sections;
  std::atomic<std::int32_t>& copyPending;
  std::function<std::int64_t()> nowMs = MonotonicMs;
  // Where the later sections' calls run while the first runs on the routine's own thread,
  // so that each result shows as it comes; none: one after the other.
  ThreadStarter* engineThreads = nullptr;
  // Where the results shown are kept; none: nothing is.
  HistorySink* history = nullptr;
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

  // False when the clipboard holds no text (or no engine is chosen): nothing is sent and
  // nothing pops up. Otherwise started() runs before the engines do. The window pops up once,
  // at the first result or the first streamed words (or when every engine has ended without
  // one); later results only change the text. A press's results land only while no later
  // press has started.
  bool ShowTranslation(const std::function<void()>& started = {});
  // The same for a given text instead of the clipboard's (the history's "translate again").
  bool ShowTranslationOf(const Text& text);
  // The history key of the last translation the popup showed a result of; 0: none yet.
  std::uint64_t ShownHistoryKey() const { return shownKey_; }

  // Where the program's windows keep what they show.
  HistorySink* history() const { return parts_.history; }

 private:
  struct Press;
  // A press: the text `read` gives, through the chosen engines.
  bool StartPress(const std::function<Text()>& read, const std::function<void()>& started);
  void Land(const std::shared_ptr<Press>& press, std::size_t section, Translation result);
  void ShowSoFar(const std::shared_ptr<Press>& press, std::size_t section, const Text& text);
  // Shows the press's sections as far as they have come; pops the window up the first time
  // something is there to read (or all ended). Called under shown_.
  void Show(Press& press, bool something);

  ClipboardFlowParts parts_;
  std::mutex shown_;  // the check and the change of the window, together
  // The newest press; only its results land, and only its calls send requests. Changed
  // under shown_.
  std::atomic<std::uint64_t> latest_{0};
  std::atomic<std::uint64_t> shownKey_{0};
};

}  // namespace talvo
