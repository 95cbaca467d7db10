#pragma once

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>

#include "ui/quick_window.h"

namespace talvo {

// QuickWindow on Qt. Operations from other threads are carried out by the window's thread
// before the call returns.
class QtQuickWindow final : public QMainWindow, public QuickWindowView {
 public:
  QtQuickWindow();

  // Builds the window, runs the logic's creation steps and shows it.
  void Create(QuickWindow& logic);

  QPlainTextEdit* resultBox() const { return resultBox_; }
  QSystemTrayIcon& tray() { return tray_; }
  QCheckBox* checkBox(CheckBox box) const { return box == CheckBox::First ? first_ : second_; }
  QAction* bookAction() const { return bookAction_; }

  void SetResultText(const Text& text) override;
  void UpdateResultText(const Text& text) override;
  bool IsChecked(CheckBox box) override;
  void SetChecked(CheckBox box, bool checked) override;
  void Show() override;
  void ShowWithoutActivating() override;
  bool ProgramHasFocus() override;
  void Hide() override;
  void SetTopmost(bool topmost) override;
  void AddTrayIcon(const Text& tip) override;
  void RemoveTrayIcon() override;
  ScreenPoint CursorPosition() override;
  void PopUpTrayMenu(int right, int top) override;
  void SetBookButton(const Text& caption, bool enabled) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillMenu(QMenu* menu);

  QuickWindow* logic_ = nullptr;
  QPlainTextEdit* resultBox_ = nullptr;
  QCheckBox *first_ = nullptr, *second_ = nullptr;
  QAction* bookAction_ = nullptr;
  QSystemTrayIcon tray_;
};

}  // namespace talvo
