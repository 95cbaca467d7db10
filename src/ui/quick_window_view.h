// What the window logic needs of the platform's QuickWindow: its controls, its visibility
// and stacking, its tray icon and its menu.
#pragma once

#include "platform/text.h"

namespace talvo {

enum class CheckBox { First = 1, Second = 2 };  // 选择框1, 选择框2

// Operations that hotkey threads make too. A backend carries each out on the window's own
// (user-interface) thread and returns when it is done.
class QuickWindowOps {
 public:
  virtual ~QuickWindowOps() = default;
  virtual void SetResultText(const Text& text) = 0;  // 编辑框1, whole text
  // The same, keeping the user's selection and scroll position: a result that lands while
  // the user may be reading or copying the other one.
  virtual void UpdateResultText(const Text& text) = 0;
  virtual bool IsChecked(CheckBox box) = 0;
  virtual void SetChecked(CheckBox box, bool checked) = 0;
  // A normal show, activated; a minimised window is restored as well.
  virtual void Show() = 0;
  // Shown (restored if minimised) without taking the keyboard focus from the window the
  // user is typing in.
  virtual void ShowWithoutActivating() = 0;
  // Whether one of the program's own windows has the keyboard focus.
  virtual bool ProgramHasFocus() = 0;
  virtual void Hide() = 0;
  // Changes the stacking without moving, resizing or activating the window.
  virtual void SetTopmost(bool topmost) = 0;
  // The word book button under the result.
  virtual void SetBookButton(const Text& caption, bool enabled) = 0;
};

// Shows the window as a translation does: visible (restored if minimised), raised above the
// other windows by setting and at once clearing its always-on-top state. A translation's popup
// leaves the keyboard focus where the user is typing; activate for a window the user asked
// for.
inline void PopUp(QuickWindowOps& window, bool activate = false) {
  if (activate)
    window.Show();
  else
    window.ShowWithoutActivating();
  window.SetTopmost(true);
  window.SetTopmost(false);
}

struct ScreenPoint {
  int x = 0, y = 0;
};

// The rest belongs to the user-interface thread.
class QuickWindowView : public QuickWindowOps {
 public:
  virtual void AddTrayIcon(const Text& tip) = 0;
  virtual void RemoveTrayIcon() = 0;
  virtual ScreenPoint CursorPosition() = 0;
  // Brings the window to the foreground, shows the tray menu with its right edge at
  // right and its top at top, waits until it closes and tidies up after it. A chosen
  // item comes back through QuickWindow::OnMenu.
  virtual void PopUpTrayMenu(int right, int top) = 0;
};

}  // namespace talvo
