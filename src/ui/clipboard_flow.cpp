#include "ui/clipboard_flow.h"

#include "ui/texts.h"

namespace talvo {

void ClipboardFlow::TranslateCopiedText(std::intptr_t) {
  // Taken first: the firing tick is as close to this as the thread start allows.
  const std::int64_t firedAt = parts_.nowMs();
  const ClipboardStamp stamp = parts_.clipboard.Stamp();
  parts_.copyPending.store(1, std::memory_order_relaxed);
  if (!parts_.window.IsChecked(CheckBox::First)) return;
  // The key goes down before the application has copied: translate the new text, not
  // the one that was on the clipboard before.
  if (stamp.lastChangeMs < firedAt - kPollSlackMs)
    parts_.clipboard.WaitForChange(stamp.changes, kCopyWaitMs);
  ShowTranslation();
}

void ClipboardFlow::TranslateOnSecondC(std::intptr_t) {
  if (parts_.copyPending.load(std::memory_order_relaxed) != 1) return;
  if (!parts_.window.IsChecked(CheckBox::Second)) return;
  ShowTranslation();
  parts_.copyPending.store(0, std::memory_order_relaxed);
}

void ClipboardFlow::ShowTranslation() {
  const Text first = parts_.google(parts_.clipboard.ReadText());
  const Text second = parts_.iciba(parts_.clipboard.ReadText());
  parts_.window.SetResultText(FromUtf8(texts::kGoogleHeading) + first +
                              FromUtf8(texts::kIcibaHeading) + second);
  PopUp(parts_.window);
}

}  // namespace talvo
