#include "ui/settings_window.h"

namespace talvo {

void SettingsWindow::OnCreate() {
  for (const CheckBox box : {CheckBox::First, CheckBox::Second})
    view_.SetChecked(box, quickWindow_.IsChecked(box));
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
