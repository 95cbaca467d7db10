#pragma once

#include <QCheckBox>
#include <QWidget>
#include <map>

#include "ui/settings_window.h"

namespace talvo {

// SettingsWindow on Qt. Closing hides the widget; the next open starts it afresh from
// QuickWindow's mode, as a new window would.
class QtSettingsWindow final : public QWidget, public SettingsView {
 public:
  QtSettingsWindow(QuickWindowOps& quickWindow, HistorySwitch history);

  // Opens the window, or brings back the one that is open.
  void Open();
  QCheckBox* checkBox(CheckBox box) const { return box == CheckBox::First ? first_ : second_; }

  bool IsChecked(CheckBox box) override { return checkBox(box)->isChecked(); }
  // Runs no click step.
  void SetChecked(CheckBox box, bool checked) override;
  QCheckBox* historyBox() const { return history_; }
  bool IsHistoryOn() override { return history_->isChecked(); }
  void SetHistoryOn(bool on, bool available) override;
  bool Confirm(const Text& question) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* WrappingCheckBox(const char* caption, QRect place);

  SettingsWindow logic_;
  std::map<QObject*, QCheckBox*> captions_;
  QCheckBox *first_, *second_, *history_;
};

}  // namespace talvo
