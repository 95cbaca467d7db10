#pragma once

#include <windows.h>

#include "ui/settings_window.h"

namespace talvo {

// SettingsWindow on Win32: created afresh at every open, destroyed when closed.
class Win32SettingsWindow final : public SettingsView {
 public:
  static constexpr int kFirstBoxId = 1101, kSecondBoxId = 1102, kAboutId = 1103, kHistoryId = 1104;

  Win32SettingsWindow(QuickWindowOps& quickWindow, HistorySwitch history)
      : logic_(*this, quickWindow, std::move(history)) {}
  ~Win32SettingsWindow() override;

  // Opens the window, or brings back the one that is open.
  void Open();
  HWND hwnd() const { return hwnd_; }
  // The window procedure (win::ObjectProc) hands every message here.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  bool IsChecked(CheckBox box) override;
  void SetChecked(CheckBox box, bool checked) override;
  bool IsHistoryOn() override;
  void SetHistoryOn(bool on, bool available) override;
  bool Confirm(const Text& question) override;

 private:
  HWND Box(CheckBox box) const {
    return GetDlgItem(hwnd_, box == CheckBox::First ? kFirstBoxId : kSecondBoxId);
  }

  SettingsWindow logic_;
  HWND hwnd_ = nullptr;
};

}  // namespace talvo
