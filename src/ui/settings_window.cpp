#include "ui/settings_window.h"

#include "ui/texts.h"

namespace talvo {

void SettingsWindow::OnCreate() {
  for (const CheckBox box : {CheckBox::First, CheckBox::Second})
    view_.SetChecked(box, quickWindow_.IsChecked(box));
  view_.SetHistoryOn(history_.on && history_.on(), static_cast<bool>(history_.set));
}

void SettingsWindow::OnHistoryClick() {
  if (!history_.set) return;
  const bool on = view_.IsHistoryOn();
  history_.set(on);
  if (!on && history_.clear && view_.Confirm(FromUtf8(texts::kAskClearWhenOff))) history_.clear();
}

void SettingsWindow::OnClick(CheckBox box) {
  const CheckBox other = box == CheckBox::First ? CheckBox::Second : CheckBox::First;
  if (view_.IsChecked(box)) {
    quickWindow_.SetChecked(box, true);
    quickWindow_.SetChecked(other, false);
    view_.SetChecked(other, false);
  } else {
    quickWindow_.SetChecked(box, false);
    quickWindow_.SetChecked(other, false);
  }
}

}  // namespace talvo
