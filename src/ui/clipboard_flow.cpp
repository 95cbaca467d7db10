#include "ui/clipboard_flow.h"

#include "text/reflow.h"
#include "ui/reason_line.h"
#include "ui/texts.h"

namespace talvo {

// One press's two sections, as far as they have come.
struct ClipboardFlow::Press {
  std::uint64_t number = 0;
  // What each section shows until its engine ends: under way, or why a service that is down
  // gives nothing (its short call still runs and fills the section in if a door answers).
  Text googleWaiting, icibaWaiting;
  std::optional<Translation> google, iciba;
  bool poppedUp = false;
};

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
  // The copy is taken as the translation starts: a C typed while an engine still runs does
  // not translate it again.
  ShowTranslation([this] { parts_.copyPending.store(0, std::memory_order_relaxed); });
}

bool ClipboardFlow::ShowTranslation(const std::function<void()>& started) {
  auto press = std::make_shared<Press>();
  {
    // Numbered before anything slow (reading a large clipboard, the reflow): a press that
    // starts later is newer, whatever its text, and none of an older one's results land
    // after it.
    std::lock_guard lock(shown_);
    press->number = ++latest_;
  }
  // One read: both engines translate the same text.
  const Text copied = parts_.clipboard.ReadText();
  if (copied.empty()) return false;  // an image, files, or nothing: nothing to translate
  if (started) started();
  // Text copied from a PDF, a terminal or a mail breaks every line where the page ended:
  // the engines get whole paragraphs, one unit a line. Only what they will take is reflowed,
  // so a copy of megabytes costs the press no more than a page.
  const Text text = FromUtf8(ReflowHead(ToUtf8(copied), kMaxTextCharacters));
  const auto waiting = [](const std::function<bool()>& down) {
    return down && down() ? ReasonLine({Text(), CallFailure::Unreachable, {}})
                          : FromUtf8(texts::kUnderWay);
  };
  press->googleWaiting = waiting(parts_.googleDown);
  press->icibaWaiting = waiting(parts_.icibaDown);
  // A press that a newer one replaced sends nothing more: its threads end with the request
  // under way.
  const StillWanted wanted = [this, number = press->number] { return latest_ == number; };
  const bool together =
      parts_.engineThreads &&
      parts_.engineThreads->StartDetached([this, press, iciba = parts_.iciba, text, wanted] {
        Land(press, false, iciba(text, wanted));
      });
  Land(press, true, parts_.google(text, wanted));
  if (!together) Land(press, false, parts_.iciba(text, wanted));
  return true;
}

void ClipboardFlow::Land(const std::shared_ptr<Press>& press, bool google, Translation result) {
  std::lock_guard lock(shown_);
  // A newer press has started: none of this one's results land any more.
  if (press->number != latest_) return;
  (google ? press->google : press->iciba) = std::move(result);
  const auto section = [](const std::optional<Translation>& done, const Text& waiting) {
    if (!done) return waiting;
    return done->text.empty() ? ReasonLine(*done) : done->text;
  };
  const Text shown = FromUtf8(texts::kGoogleHeading) +
                     section(press->google, press->googleWaiting) + FromUtf8(texts::kIcibaHeading) +
                     section(press->iciba, press->icibaWaiting);
  if (press->poppedUp) {
    // The second result changes the text only: no raise, no show of a window the user has
    // hidden meanwhile, and the user's selection stays.
    parts_.window.UpdateResultText(shown);
    return;
  }
  // An engine that ends without a result does not pop the window up while the other runs.
  const Translation& landed = google ? *press->google : *press->iciba;
  const bool both = press->google && press->iciba;
  if (landed.text.empty() && !both) return;
  press->poppedUp = true;
  parts_.window.SetResultText(shown);
  PopUp(parts_.window);
}

}  // namespace talvo
