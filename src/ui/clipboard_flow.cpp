#include "ui/clipboard_flow.h"

#include <algorithm>

#include "text/reflow.h"
#include "ui/reason_line.h"
#include "ui/texts.h"

namespace talvo {

// One press's sections, as far as they have come.
struct ClipboardFlow::Press {
  std::uint64_t number = 0;
  std::vector<Text> headings;
  // What each section shows until its engine ends: under way, or why a service that is down
  // gives nothing (its short call still runs and fills the section in if a door answers).
  std::vector<Text> waiting;
  std::vector<Text> soFar;  // a streamed answer's words so far
  std::vector<std::optional<Translation>> done;
  bool poppedUp = false;
  Text source;                   // the text as the engines got it
  std::uint64_t historyKey = 0;  // its entry in the history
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
  // One read: every engine translates the same text.
  return StartPress([this] { return parts_.clipboard.ReadText(); }, started);
}

bool ClipboardFlow::ShowTranslationOf(const Text& text) {
  return StartPress([&text] { return text; }, {});
}

bool ClipboardFlow::StartPress(const std::function<Text()>& read,
                               const std::function<void()>& started) {
  auto press = std::make_shared<Press>();
  {
    // Numbered before anything slow (reading a large clipboard, the reflow): a press that
    // starts later is newer, whatever its text, and none of an older one's results land
    // after it.
    std::lock_guard lock(shown_);
    press->number = ++latest_;
  }
  const std::vector<FlowSection> sections =
      parts_.sections ? parts_.sections() : std::vector<FlowSection>();
  if (sections.empty()) return false;
  const Text copied = read();
  if (copied.empty()) return false;  // an image, files, or nothing: nothing to translate
  if (started) started();
  // Text copied from a PDF, a terminal or a mail breaks every line where the page ended:
  // the engines get whole paragraphs, one unit a line. Only what they will take is reflowed,
  // so a copy of megabytes costs the press no more than a page.
  const Text text = FromUtf8(ReflowHead(ToUtf8(copied), kMaxTextCharacters));
  press->source = text;
  if (parts_.history) press->historyKey = parts_.history->NewKey();
  for (const FlowSection& section : sections) {
    press->headings.push_back(section.heading);
    press->waiting.push_back(section.down && section.down()
                                 ? ReasonLine({Text(), CallFailure::Unreachable, {}})
                                 : FromUtf8(texts::kUnderWay));
  }
  press->soFar.resize(sections.size());
  press->done.resize(sections.size());
  // A press that a newer one replaced sends nothing more: its threads end with the request
  // under way.
  const StillWanted wanted = [this, number = press->number] { return latest_ == number; };
  const auto run = [this, press, text, wanted](std::size_t i, const Translate& translate) {
    const SoFar soFar = [this, press, i](const Text& words) { ShowSoFar(press, i, words); };
    Land(press, i, translate(text, wanted, soFar));
  };
  // The first section's call runs here, the others each on a thread of its own.
  std::vector<std::size_t> here{0};
  for (std::size_t i = 1; i < sections.size(); ++i) {
    const bool started = parts_.engineThreads &&
                         parts_.engineThreads->StartDetached(
                             [run, i, translate = sections[i].translate] { run(i, translate); });
    if (!started) here.push_back(i);
  }
  for (const std::size_t i : here) run(i, sections[i].translate);
  return true;
}

void ClipboardFlow::ShowSoFar(const std::shared_ptr<Press>& press, std::size_t section,
                              const Text& text) {
  std::lock_guard lock(shown_);
  if (press->number != latest_ || press->done[section]) return;
  press->soFar[section] = text;
  Show(*press, !text.empty());
}

void ClipboardFlow::Land(const std::shared_ptr<Press>& press, std::size_t section,
                         Translation result) {
  std::lock_guard lock(shown_);
  // A newer press has started: none of this one's results land any more.
  if (press->number != latest_) return;
  const bool translated = !result.text.empty();
  // Every result the popup shows is kept, each engine's joining the press's entry.
  if (translated && parts_.history) {
    parts_.history->Record(press->historyKey, ShownFrom::Press, press->source,
                           press->headings[section], result.text, static_cast<int>(section));
    shownKey_ = press->historyKey;
  }
  press->done[section] = std::move(result);
  const bool all = std::all_of(press->done.begin(), press->done.end(),
                               [](const auto& done) { return done.has_value(); });
  // An engine that ends without a result does not pop the window up while others run.
  Show(*press, translated || all);
}

void ClipboardFlow::Show(Press& press, bool something) {
  if (!press.poppedUp && !something) return;
  Text shown;
  for (std::size_t i = 0; i < press.headings.size(); ++i) {
    if (i > 0) shown += "\r\n\r\n";
    shown += press.headings[i] + "\r\n";
    if (const auto& done = press.done[i])
      shown += done->text.empty() ? ReasonLine(*done) : done->text;
    else
      shown += press.soFar[i].empty() ? press.waiting[i] : press.soFar[i];
  }
  if (press.poppedUp) {
    // Later results change the text only: no raise, no show of a window the user has
    // hidden meanwhile, and the user's selection stays.
    parts_.window.UpdateResultText(shown);
    return;
  }
  press.poppedUp = true;
  parts_.window.SetResultText(shown);
  // A new translation: it can go into the word book (where a history is kept) once an engine
  // has given a result; a popup of failures adds nothing.
  const bool translated =
      std::any_of(press.done.begin(), press.done.end(),
                  [](const auto& done) { return done && !done->text.empty(); }) ||
      std::any_of(press.soFar.begin(), press.soFar.end(), [](const Text& t) { return !t.empty(); });
  shownKey_ = translated ? press.historyKey : 0;
  parts_.window.SetBookButton(FromUtf8(texts::kAddToBook), parts_.history && translated);
  PopUp(parts_.window);
}

}  // namespace talvo
