#include "platform/win32/ui/quick_window.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/ui/window_util.h"
#include "ui/landing_text.h"
#include "ui/texts.h"

namespace talvo {

namespace {

using W = Win32QuickWindow;
constexpr LayoutItem kItems[] = {
    {W::kResultBoxId, {8, 8, 504, 304}, 19},
    {W::kFirstBoxId, {56, 336, 80, 24}, kInterfaceFont},
    {W::kSecondBoxId, {152, 336, 80, 24}, kInterfaceFont},
};
constexpr WindowLayout kLayout{523, 374, kItems};

// Work that other threads hand to the window's thread.
enum : UINT {
  kSetText = WM_APP + 1,
  kShow,
  kHide,
  kSetTopmost,
  kShowInactive,
  kUpdateText,
  kSetBook
};
constexpr UINT_PTR kActivatableTimer = 1;
constexpr UINT kActivatableAfterMs = 1000;

HMENU TrayMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(MenuItem::Settings),
              FromUtf8(texts::kMenuSettings).c_str());
  AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(MenuItem::Translator),
              FromUtf8(texts::kMenuTranslator).c_str());
  AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(MenuItem::Engines),
              FromUtf8(texts::kMenuEngines).c_str());
  AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(MenuItem::History),
              FromUtf8(texts::kMenuHistory).c_str());
  AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(MenuItem::Exit),
              FromUtf8(texts::kMenuExit).c_str());
  return menu;
}

}  // namespace

Win32QuickWindow::~Win32QuickWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

bool Win32QuickWindow::Create(QuickWindow& logic) {
  logic_ = &logic;
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(TrayMenu()),
              FromUtf8(texts::kMenuTitle).c_str());
  // Puts the translation shown into the word book: a command of the menu bar, so that the
  // result box keeps its size, and the popup takes no focus from the copying application
  // until it is used.
  AppendMenuA(bar, MF_STRING | MF_GRAYED, kBookId, FromUtf8(texts::kAddToBook).c_str());
  hwnd_ = win::CreateCentredWindow(kClassName, win::ObjectProc<Win32QuickWindow>,
                                   texts::kQuickTitle, kLayout, bar, this);
  if (!hwnd_) {
    DestroyMenu(bar);
    return false;
  }
  const int dpi = win::WindowDpi(hwnd_);
  resultBox_ = win::Control(
      hwnd_, "EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL, kItems[0], dpi);
  const Text caption = FromUtf8(texts::kCheckBox);
  firstBox_ = win::Control(hwnd_, "BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, kItems[1], dpi);
  secondBox_ = win::Control(hwnd_, "BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, kItems[2], dpi);
  clipboard_.Listen(hwnd_);
  logic.OnCreate();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  return true;
}

void Win32QuickWindow::SetResultText(const Text& text) {
  SendMessageA(hwnd_, kSetText, 0, reinterpret_cast<LPARAM>(&text));
}

void Win32QuickWindow::UpdateResultText(const Text& text) {
  SendMessageA(hwnd_, kUpdateText, 0, reinterpret_cast<LPARAM>(&text));
}

bool Win32QuickWindow::IsChecked(CheckBox box) {
  return SendMessageA(Box(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32QuickWindow::SetChecked(CheckBox box, bool checked) {
  SendMessageA(Box(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32QuickWindow::SetBookButton(const Text& caption, bool enabled) {
  SendMessageA(hwnd_, kSetBook, enabled, reinterpret_cast<LPARAM>(&caption));
}

void Win32QuickWindow::Show() {
  SendMessageA(hwnd_, kShow, 0, 0);
}

void Win32QuickWindow::ShowWithoutActivating() {
  SendMessageA(hwnd_, kShowInactive, 0, 0);
}

bool Win32QuickWindow::ProgramHasFocus() {
  DWORD process = 0;
  if (HWND foreground = GetForegroundWindow()) GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

void Win32QuickWindow::Hide() {
  SendMessageA(hwnd_, kHide, 0, 0);
}

void Win32QuickWindow::SetTopmost(bool topmost) {
  SendMessageA(hwnd_, kSetTopmost, topmost, 0);
}

void Win32QuickWindow::AddTrayIcon(const Text& tip) {
  SetTrayIcon(NIM_ADD, &tip);
  trayTip_ = tip;
  trayIcon_ = true;
}

void Win32QuickWindow::SetTrayIcon(DWORD operation, const Text* tip) {
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = hwnd_;
  icon.uID = kTrayId;
  icon.uFlags = NIF_ICON;
  // The notification area's small icon size at the display's scale.
  icon.hIcon = win::ProgramIcon(win::MetricForDpi(SM_CXSMICON, win::WindowDpi(hwnd_)));
  if (tip) {
    icon.uFlags |= NIF_MESSAGE | NIF_TIP;
    icon.uCallbackMessage = kTrayMessage;
    strncpy(icon.szTip, tip->c_str(), sizeof icon.szTip - 1);
  }
  Shell_NotifyIconA(operation, &icon);
}

void Win32QuickWindow::RemoveTrayIcon() {
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = hwnd_;
  icon.uID = kTrayId;
  Shell_NotifyIconA(NIM_DELETE, &icon);
  trayIcon_ = false;
}

ScreenPoint Win32QuickWindow::CursorPosition() {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

void Win32QuickWindow::PopUpTrayMenu(int right, int top) {
  SetForegroundWindow(hwnd_);
  HMENU menu = TrayMenu();
  // The chosen item arrives as WM_COMMAND, as from the menu bar.
  TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_TOPALIGN, right, top, 0, hwnd_, nullptr);
  PostMessageA(hwnd_, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

LRESULT Win32QuickWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (trayIcon_) SetTrayIcon(NIM_ADD, &trayTip_);
    return 0;
  }
  switch (message) {
    case kSetText:
      SetWindowTextA(resultBox_, reinterpret_cast<const Text*>(lParam)->c_str());
      return 0;
    case kUpdateText: {
      // The selection moves with the text after the landing section; the first visible line
      // stays.
      const auto textOf = [this] {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(resultBox_)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(resultBox_, text.data(), static_cast<int>(text.size()))));
        return text;
      };
      const std::wstring before = textOf();
      DWORD from = 0, to = 0;
      SendMessageW(resultBox_, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
      const LRESULT top = SendMessageW(resultBox_, EM_GETFIRSTVISIBLELINE, 0, 0);
      SetWindowTextA(resultBox_, reinterpret_cast<const Text*>(lParam)->c_str());
      const std::wstring after = textOf();
      const auto moved = [&](DWORD at) {
        const auto utf16 = [](const std::wstring& text) {
          return std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size());
        };
        return static_cast<DWORD>(MovedPlace(utf16(before), utf16(after), at));
      };
      SendMessageW(resultBox_, EM_SETSEL, moved(from), moved(to));
      SendMessageW(resultBox_, EM_LINESCROLL, 0,
                   top - SendMessageW(resultBox_, EM_GETFIRSTVISIBLELINE, 0, 0));
      return 0;
    }
    case kShow:
      ShowWindow(hwnd_, SW_SHOW);
      if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);  // a minimised popup stays unseen
      return 0;
    case kShowInactive: {
      // A minimised window is restored, a hidden one shown: neither takes the foreground.
      // Not activatable while it comes up, either: an X11 window manager (under Wine) would
      // otherwise give the new window the focus; a moment later clicks activate it again.
      const LONG_PTR exStyle = GetWindowLongPtrA(hwnd_, GWL_EXSTYLE);
      SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, exStyle | WS_EX_NOACTIVATE);
      ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_SHOWNOACTIVATE : SW_SHOWNA);
      SetTimer(hwnd_, kActivatableTimer, kActivatableAfterMs, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kActivatableTimer) break;
      KillTimer(hwnd_, kActivatableTimer);
      SetWindowLongPtrA(hwnd_, GWL_EXSTYLE,
                        GetWindowLongPtrA(hwnd_, GWL_EXSTYLE) & ~WS_EX_NOACTIVATE);
      return 0;
    case kHide:
      ShowWindow(hwnd_, SW_HIDE);
      return 0;
    case kSetBook:
      ModifyMenuA(GetMenu(hwnd_), kBookId, MF_BYCOMMAND | MF_STRING | (wParam ? 0 : MF_GRAYED),
                  kBookId, reinterpret_cast<const Text*>(lParam)->c_str());
      DrawMenuBar(hwnd_);
      return 0;
    case kSetTopmost:
      SetWindowPos(hwnd_, wParam ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    case kAnotherStart:
      logic_->OnAnotherStart();
      SetForegroundWindow(hwnd_);  // allowed by the starting program
      return 0;
    case kTrayMessage:
      switch (LOWORD(lParam)) {
        case WM_LBUTTONUP:
          logic_->OnTrayNotify(kTrayClick);
          break;
        case WM_LBUTTONDBLCLK:
          logic_->OnTrayNotify(kTrayDoubleClick);
          break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
          logic_->OnTrayNotify(kTrayMenu);
          break;
      }
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && lParam == 0 && LOWORD(wParam) >= 1 && LOWORD(wParam) <= 5) {
        logic_->OnMenu(static_cast<MenuItem>(LOWORD(wParam)));
        return 0;
      }
      if (HIWORD(wParam) == 0 && lParam == 0 && LOWORD(wParam) == kBookId) {
        logic_->OnAddToBook();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // The read-only result box: black text on the button face.
      if (reinterpret_cast<HWND>(lParam) == resultBox_)
        return win::OnButtonFace(wParam, RGB(0, 0, 0));
      break;
    case WM_DPICHANGED:
      win::OnDpiChanged(hwnd_, kLayout, wParam, lParam);
      if (trayIcon_) SetTrayIcon(NIM_MODIFY, nullptr);
      return 0;
    case WM_CLIPBOARDUPDATE:
      clipboard_.NoteChange();
      return 0;
    case WM_CLOSE:
      logic_->OnCloseRequest();
      return 0;
    case WM_QUERYENDSESSION:
      return logic_->OnCloseRequest() ? TRUE : FALSE;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace talvo
