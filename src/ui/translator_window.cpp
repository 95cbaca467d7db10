#include "ui/translator_window.h"

#include "translate/percent.h"
#include "ui/quick_window.h"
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
                                   Translate google, Translate iciba)
    : view_(view),
      hotkeys_(hotkeys),
      flow_(flow),
      google_(std::move(google)),
      iciba_(std::move(iciba)) {}

void TranslatorWindow::OnCreate() {
  hotkeys_.UnregisterHotkey(0);
}

void TranslatorWindow::OnDestroying() {
  RegisterTranslationHotkeys(hotkeys_, flow_);
}

void TranslatorWindow::OnTranslate() {
  if (view_.InputText().empty()) {
    view_.ShowMessage(FromUtf8(texts::kEnterText));
    return;
  }
  view_.SetButton(FromUtf8(texts::kTranslatingButton), false);
  const int engine = view_.EngineIndex();
  const Text input = view_.InputText();
  view_.SetResultText(engine == 0 ? google_(input) : iciba_(input));
  if (view_.ResultText().empty()) view_.AppendResultText(FromUtf8(texts::kTranslationFailed));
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
