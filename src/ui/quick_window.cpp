#include "ui/quick_window.h"

#include "ui/texts.h"

namespace talvo {

void RegisterTranslationHotkeys(Hotkeys& hotkeys, ClipboardFlow& flow) {
  constexpr std::int32_t kKeyC = 67;
  hotkeys.RegisterHotkey([&flow](std::intptr_t id) { flow.TranslateCopiedText(id); }, kKeyC, kCtrl);
  hotkeys.RegisterHotkey([&flow](std::intptr_t id) { flow.TranslateOnSecondC(id); }, kKeyC);
}

QuickWindow::QuickWindow(QuickWindowView& view, Hotkeys& hotkeys, ClipboardFlow& flow,
                         WindowOpener& opener, std::function<void(int)> exitProgram)
    : view_(view),
      hotkeys_(hotkeys),
      flow_(flow),
      opener_(opener),
      exitProgram_(std::move(exitProgram)) {}

void QuickWindow::OnCreate() {
  view_.SetResultText(FromUtf8(texts::kWelcome));
  view_.SetChecked(CheckBox::First, true);
  view_.SetChecked(CheckBox::Second, false);
  view_.AddTrayIcon(FromUtf8(texts::kTrayTip));
  // Nothing to add until a translation is shown; nothing ever where no history is kept.
  view_.SetBookButton(FromUtf8(texts::kAddToBook), false);
  RegisterTranslationHotkeys(hotkeys_, flow_);
}

bool QuickWindow::OnCloseRequest() {
  view_.Hide();
  return false;
}

void QuickWindow::OnTrayNotify(int code) {
  if (code == kTrayDoubleClick) {
    view_.Show();
    view_.SetTopmost(true);  // left on top until the next translation popup
  } else if (code == kTrayMenu) {
    const ScreenPoint at = view_.CursorPosition();
    view_.PopUpTrayMenu(at.x - 5, at.y - 5);
  }
}

void QuickWindow::OnMenu(MenuItem item) {
  switch (item) {
    case MenuItem::Settings:
      opener_.OpenSettings();
      break;
    case MenuItem::Translator:
      opener_.OpenTranslator();
      break;
    case MenuItem::Engines:
      opener_.OpenEngines();
      break;
    case MenuItem::History:
      opener_.OpenHistory();
      break;
    case MenuItem::Exit:
      view_.RemoveTrayIcon();
      exitProgram_(0);
      break;
  }
}

void QuickWindow::OnAddToBook() {
  HistorySink* history = flow_.history();
  const std::uint64_t key = flow_.ShownHistoryKey();
  if (!history || key == 0) return;
  history->AddToBook(key);
  view_.SetBookButton(FromUtf8(texts::kAddedToBook), false);
}

void QuickWindow::OnAnotherStart() {
  PopUp(view_, true);  // the user asked for the program again
}

}  // namespace talvo
