#include "ui/clipboard_flow.h"

#include <future>
#include <memory>

#include "text/reflow.h"
#include "ui/texts.h"

namespace talvo {

void ClipboardFlow::TranslateCopiedText(std::intptr_t) {
  // Taken first: the firing tick is as close to this as the thread start allows.
  const std::int64_t firedAt = parts_.nowMs();
  const ClipboardStamp stamp = parts_.clipboard.Stamp();
  if (parts_.window.ProgramHasFocus()) return;
  // The key goes down before the application has copied: wait for the new text, not the
  // one that was on the clipboard before. No change: nothing was copied.
  const bool copied = stamp.lastChangeMs >= firedAt - kPollSlackMs ||
                      parts_.clipboard.WaitForChange(stamp.changes, kCopyWaitMs);
  if (!copied) return;
  parts_.copyPending.store(1, std::memory_order_relaxed);
  if (!parts_.window.IsChecked(CheckBox::First)) return;
  ShowTranslation();
}

void ClipboardFlow::TranslateOnSecondC(std::intptr_t) {
  if (parts_.copyPending.load(std::memory_order_relaxed) != 1) return;
  if (!parts_.window.IsChecked(CheckBox::Second)) return;
  if (parts_.window.ProgramHasFocus()) return;
  if (ShowTranslation()) parts_.copyPending.store(0, std::memory_order_relaxed);
}

bool ClipboardFlow::ShowTranslation() {
  const std::uint64_t press = ++presses_;
  // One read: both engines translate the same text.
  const Text copied = parts_.clipboard.ReadText();
  if (copied.empty()) return false;  // an image, files, or nothing: nothing to translate
  // Text copied from a PDF, a terminal or a mail breaks every line where the page ended:
  // the engines get whole paragraphs, one unit a line.
  const Text text = FromUtf8(Reflow(ToUtf8(copied)));
  // Shared with the thread, which is detached.
  auto handover = std::make_shared<std::promise<Text>>();
  std::future<Text> icibaResult = handover->get_future();
  const bool together = parts_.engineThreads &&
                        parts_.engineThreads->StartDetached([handover, iciba = parts_.iciba, text] {
                          handover->set_value(iciba(text));
                        });
  const Text first = parts_.google(text);
  const Text second = together ? icibaResult.get() : parts_.iciba(text);
  std::lock_guard lock(shown_);
  // A slow older press never replaces a newer press's results.
  if (press < shownPress_) return true;
  shownPress_ = press;
  parts_.window.SetResultText(FromUtf8(texts::kGoogleHeading) + first +
                              FromUtf8(texts::kIcibaHeading) + second);
  PopUp(parts_.window);
  return true;
}

}  // namespace talvo
