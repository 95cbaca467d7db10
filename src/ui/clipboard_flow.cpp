#include "ui/clipboard_flow.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "ui/texts.h"

namespace talvo {

namespace {

// A result that another thread hands over; shared, since that thread is detached.
struct Handover {
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  Text result;
};

}  // namespace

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
  auto handover = std::make_shared<Handover>();
  const bool together = parts_.engineThreads &&
                        parts_.engineThreads->StartDetached([handover, iciba = parts_.iciba, text] {
                          Text result = iciba(text);
                          std::lock_guard lock(handover->mutex);
                          handover->result = std::move(result);
                          handover->done = true;
                          handover->ready.notify_all();
                        });
  const Text first = parts_.google(text);
  Text second;
  if (together) {
    std::unique_lock lock(handover->mutex);
    handover->ready.wait(lock, [&] { return handover->done; });
    second = std::move(handover->result);
  } else {
    second = parts_.iciba(text);
  }
  parts_.window.SetResultText(FromUtf8(texts::kGoogleHeading) + first +
                              FromUtf8(texts::kIcibaHeading) + second);
  PopUp(parts_.window);
}

}  // namespace talvo
