#pragma once

#include <windows.h>

#include "platform/win32/system/clipboard.h"
#include "ui/quick_window.h"

namespace talvo {

// QuickWindow on Win32. Operations from other threads are sent to the window's thread
// (SendMessage), which carries them out before the call returns.
class Win32QuickWindow final : public QuickWindowView {
 public:
  static constexpr int kResultBoxId = 1001, kFirstBoxId = 1002, kSecondBoxId = 1003, kBookId = 1004;
  static constexpr UINT kTrayMessage = WM_APP + 100;
  // Posted by a second start of the program: show the window.
  static constexpr UINT kAnotherStart = WM_APP + 101;
  static constexpr char kClassName[] = "TalvoQuickWindow";
  static constexpr UINT kTrayId = 100;

  explicit Win32QuickWindow(Win32Clipboard& clipboard) : clipboard_(clipboard) {}
  ~Win32QuickWindow() override;

  // Creates the window, runs the logic's creation steps and shows it. False when the
  // window cannot be created.
  bool Create(QuickWindow& logic);
  HWND hwnd() const { return hwnd_; }
  // The window procedure (win::ObjectProc) hands every message here.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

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

 private:
  HWND Box(CheckBox box) const { return box == CheckBox::First ? firstBox_ : secondBox_; }

  Win32Clipboard& clipboard_;
  QuickWindow* logic_ = nullptr;
  void SetTrayIcon(DWORD operation, const Text* tip);

  HWND hwnd_ = nullptr, resultBox_ = nullptr, firstBox_ = nullptr, secondBox_ = nullptr;
  bool trayIcon_ = false;
  Text trayTip_;
  // Broadcast when the shell (Explorer) starts again and its notification area is new and
  // empty: the icon is added again.
  UINT taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
};

}  // namespace talvo
