// SettingsWindow's logic: it shows the hotkey mode held by QuickWindow's check boxes and
// changes it, keeping at most one mode on.
#pragma once

#include "ui/quick_window_view.h"

namespace talvo {

class SettingsView {
 public:
  virtual ~SettingsView() = default;
  virtual bool IsChecked(CheckBox box) = 0;
  virtual void SetChecked(CheckBox box, bool checked) = 0;
};

class SettingsWindow {
 public:
  SettingsWindow(SettingsView& view, QuickWindowOps& quickWindow)
      : view_(view), quickWindow_(quickWindow) {}

  // Copies the mode from QuickWindow.
  void OnCreate();
  // After the box has toggled itself (mouse or keyboard).
  void OnClick(CheckBox box);

 private:
  SettingsView& view_;
  QuickWindowOps& quickWindow_;
};

}  // namespace talvo
