// SettingsWindow's logic: it shows the hotkey mode held by QuickWindow's check boxes and
// changes it, keeping at most one mode on.
#pragma once

#include <functional>

#include "ui/quick_window_view.h"

namespace talvo {

class SettingsView {
 public:
  virtual ~SettingsView() = default;
  virtual bool IsChecked(CheckBox box) = 0;
  virtual void SetChecked(CheckBox box, bool checked) = 0;
  // "保存翻译历史"; unavailable (greyed) where no history can be kept.
  virtual bool IsHistoryOn() = 0;
  virtual void SetHistoryOn(bool on, bool available) = 0;
  virtual bool Confirm(const Text& question) = 0;
};

// Whether translations are kept, as the history keeps that choice; empty: none is kept.
struct HistorySwitch {
  std::function<bool()> on;
  std::function<void(bool)> set;
  std::function<void()> clear;  // the history, not the word book
};

class SettingsWindow {
 public:
  SettingsWindow(SettingsView& view, QuickWindowOps& quickWindow, HistorySwitch history = {})
      : view_(view), quickWindow_(quickWindow), history_(std::move(history)) {}

  // Copies the mode from QuickWindow.
  void OnCreate();
  // After the box has toggled itself (mouse or keyboard).
  void OnClick(CheckBox box);
  // After "保存翻译历史" has toggled itself: off stops the recording and offers to clear.
  void OnHistoryClick();

 private:
  SettingsView& view_;
  QuickWindowOps& quickWindow_;
  HistorySwitch history_;
};

}  // namespace talvo
