#include "ui/clipboard_flow.h"

#include <future>
#include <memory>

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
  // One read: both engines translate the same text.
  const Text text = parts_.clipboard.ReadText();
  // Shared with the thread, which is detached.
  auto handover = std::make_shared<std::promise<Text>>();
  std::future<Text> icibaResult = handover->get_future();
  const bool together = parts_.engineThreads &&
                        parts_.engineThreads->StartDetached([handover, iciba = parts_.iciba, text] {
                          handover->set_value(iciba(text));
                        });
  const Text first = parts_.google(text);
  const Text second = together ? icibaResult.get() : parts_.iciba(text);
  parts_.window.SetResultText(FromUtf8(texts::kGoogleHeading) + first +
                              FromUtf8(texts::kIcibaHeading) + second);
  PopUp(parts_.window);
}

}  // namespace talvo
