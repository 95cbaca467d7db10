#include "platform/win32/ui/settings_window.h"

#include "platform/win32/ui/control_keys.h"
#include "platform/win32/ui/window_util.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr char kClassName[] = "TalvoSettingsWindow";
using W = Win32SettingsWindow;
constexpr LayoutItem kItems[] = {
    {W::kFirstBoxId, {8, 8, 296, 32}, 16},
    {W::kSecondBoxId, {8, 48, 352, 32}, 16},
    {W::kAboutId, {8, 80, 360, 128}, 19},
    {W::kHistoryId, {8, 212, 360, 26}, 16},
};
constexpr WindowLayout kLayout{384, 245, kItems};

}  // namespace

Win32SettingsWindow::~Win32SettingsWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Win32SettingsWindow::Open() {
  if (hwnd_) return win::Reactivate(hwnd_);
  HWND hwnd = win::CreateCentredWindow(kClassName, win::ObjectProc<Win32SettingsWindow>,
                                       texts::kSettingsTitle, kLayout, nullptr, this);
  if (!hwnd) return;
  const int dpi = win::WindowDpi(hwnd);
  const DWORD box = BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER | BS_LEFT | WS_TABSTOP;
  // Tab moves between the boxes, Esc closes.
  win::HandleControlKeys(
      win::Control(hwnd, "BUTTON", FromUtf8(texts::kImmediateMode), box, kItems[0], dpi));
  win::HandleControlKeys(
      win::Control(hwnd, "BUTTON", FromUtf8(texts::kSecondCMode), box, kItems[1], dpi));
  win::Control(hwnd, "STATIC", FromUtf8(texts::kAbout), SS_LEFT, kItems[2], dpi);
  win::HandleControlKeys(win::Control(hwnd, "BUTTON", FromUtf8(texts::kRecordHistory),
                                      BS_AUTOCHECKBOX | WS_TABSTOP, kItems[3], dpi));
  hwnd_ = hwnd;
  logic_.OnCreate();
  ShowWindow(hwnd_, SW_SHOW);
}

bool Win32SettingsWindow::IsChecked(CheckBox box) {
  return SendMessageA(Box(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32SettingsWindow::SetChecked(CheckBox box, bool checked) {
  SendMessageA(Box(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32SettingsWindow::IsHistoryOn() {
  return SendMessageA(GetDlgItem(hwnd_, kHistoryId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32SettingsWindow::SetHistoryOn(bool on, bool available) {
  HWND box = GetDlgItem(hwnd_, kHistoryId);
  SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  EnableWindow(box, available);
}

bool Win32SettingsWindow::Confirm(const Text& question) {
  return MessageBoxA(hwnd_, question.c_str(), FromUtf8(texts::kSettingsTitle).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

LRESULT Win32SettingsWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kFirstBoxId) {
        logic_.OnClick(CheckBox::First);
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kSecondBoxId) {
        logic_.OnClick(CheckBox::Second);
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kHistoryId) {
        logic_.OnHistoryClick();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // The about text in red; the check boxes' captions black, all on the window's face.
      const bool about = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kAboutId;
      return win::OnButtonFace(wParam, about ? RGB(255, 0, 0) : RGB(0, 0, 0));
    }
    case WM_DPICHANGED:
      win::OnDpiChanged(hwnd_, kLayout, wParam, lParam);
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(hwnd_, message, wParam, lParam);
      hwnd_ = nullptr;
      return result;
    }
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace talvo
