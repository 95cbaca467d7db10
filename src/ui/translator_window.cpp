#include "ui/translator_window.h"

#include "translate/percent.h"
#include "ui/quick_window.h"
#include "ui/reason_line.h"
#include "ui/texts.h"

namespace talvo {

std::vector<Text> WebSiteUrls(const Text& text) {
  const std::string encoded = UrlEncode(ToUtf8(text));
  return {
      "https://translate.google.com/#view=home&op=translate&sl=auto&tl=zh-CN&text=" + encoded,
      "https://fanyi.baidu.com/?aldtype=16047#en/zh/" + encoded,
      "https://dict.youdao.com/w/eng/" + encoded,
      "https://www.iciba.com/" + encoded,
  };
}

TranslatorWindow::TranslatorWindow(TranslatorView& view, Hotkeys& hotkeys, ClipboardFlow& flow,
                                   std::function<std::vector<FlowSection>()> engines,
                                   ThreadStarter* threads)
    : view_(view),
      hotkeys_(hotkeys),
      flow_(flow),
      engines_(std::move(engines)),
      threads_(threads) {}

void TranslatorWindow::Mailbox::Deliver(std::function<void()> done) {
  std::lock_guard lock(mutex_);
  if (view_) view_->Deliver(std::move(done));
}

void TranslatorWindow::Mailbox::Close() {
  std::lock_guard lock(mutex_);
  view_ = nullptr;
}

TranslatorWindow::~TranslatorWindow() {
  if (mailbox_) mailbox_->Close();
  // An engine call ends within its budget.
  std::unique_lock lock(running_->mutex);
  running_->ended.wait_for(lock, std::chrono::seconds(40), [this] { return running_->count == 0; });
}

void TranslatorWindow::OnCreate() {
  hotkeys_.UnregisterHotkey(0);
  // The combo box lists the chosen engines, the first chosen first.
  std::vector<Text> names;
  for (const FlowSection& engine : engines_()) names.push_back(engine.heading);
  view_.SetEngineNames(names);
}

void TranslatorWindow::OnDestroying() {
  ++run_;
  if (mailbox_) mailbox_->Close();
  RegisterTranslationHotkeys(hotkeys_, flow_);
}

void TranslatorWindow::OnTranslate() {
  if (view_.InputText().empty()) {
    view_.ShowMessage(FromUtf8(texts::kEnterText));
    return;
  }
  const std::vector<FlowSection> engines = engines_();
  if (engines.empty()) return;
  view_.SetButton(FromUtf8(texts::kTranslatingButton), false);
  // The engine picked in the combo box (the first chosen unless the user picks another); any
  // other index, as none picked, the last, as the window with two engines always did.
  const int index = view_.EngineIndex();
  const std::size_t picked = index >= 0 && static_cast<std::size_t>(index) < engines.size()
                                 ? static_cast<std::size_t>(index)
                                 : engines.size() - 1;
  const Translate translate = engines[picked].translate;
  const Text input = view_.InputText();
  heading_ = engines[picked].heading;
  input_ = input;
  const unsigned run = ++run_;
  // The engine may take up to its budget: off the window's thread, the window repaints and
  // answers meanwhile, and its result comes back to the window's thread.
  if (mailbox_) mailbox_->Close();
  mailbox_ = std::make_shared<Mailbox>(&view_);
  // The callback runs only through the view's own queue, so only while the view (and this
  // window, its member) exists.
  const auto ended = [running = running_] {
    std::lock_guard lock(running->mutex);
    --running->count;
    running->ended.notify_all();
  };
  {
    std::lock_guard lock(running_->mutex);
    ++running_->count;
  }
  const bool started =
      threads_ && threads_->StartDetached([this, mailbox = mailbox_, translate, input, run, ended] {
        const Translation result = translate(input, {}, {});
        mailbox->Deliver([this, run, result] { Finish(run, result); });
        ended();
      });
  if (started) return;
  ended();
  Finish(run, translate(input, {}, {}));
}

void TranslatorWindow::Finish(unsigned run, const Translation& result) {
  if (run != run_) return;  // closed, or translated again, meanwhile
  view_.SetResultText(result.text);
  if (HistorySink* history = flow_.history(); history && !result.text.empty())
    history->Record(history->NewKey(), ShownFrom::Translator, input_, heading_, result.text, 0);
  if (view_.ResultText().empty()) {
    view_.AppendResultText(FromUtf8(texts::kTranslationFailed));
    // What happened, where the engine said.
    const Text why = ReasonLine(result);
    if (!why.empty()) view_.AppendResultText("\r\n" + why);
  }
  // The messages that queued up meanwhile are handled while the button is still off.
  if (!view_.WaitDispatching(500)) return;
  view_.SetButton(FromUtf8(texts::kTranslateButton), true);
}

void TranslatorWindow::OnOpenWebSites() {
  if (view_.InputText().empty()) {
    view_.ShowMessage(FromUtf8(texts::kEnterText));
    return;
  }
  for (const Text& url : WebSiteUrls(view_.InputText())) view_.OpenUrl(url);
}

}  // namespace talvo
