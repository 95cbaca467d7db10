#include "platform/win32/ui/translator_window.h"

#include <shellapi.h>

#include "platform/threads.h"
#include "platform/win32/ui/control_keys.h"
#include "platform/win32/ui/link_control.h"
#include "platform/win32/ui/window_util.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr char kClassName[] = "TalvoTranslatorWindow";
using W = Win32TranslatorWindow;
enum { kInput, kHint, kEngine, kButton, kWebSites, kResult };
constexpr LayoutItem kItems[] = {
    {W::kInputId, {8, 8, 568, 176}, 19},
    {W::kHintId, {8, 190, 432, 50}, 16},
    {W::kEngineId, {464, 187, 104, 200}, kInterfaceFont},
    {W::kButtonId, {464, 211, 104, 40}, kInterfaceFont},
    {W::kWebSitesId, {224, 229, 224, 24}, kInterfaceFont},
    {W::kResultId, {0, 256, 568, 176}, 19},
};
constexpr WindowLayout kLayout{591, 462, kItems};

}  // namespace

void ShellOpenUrl(const Text& url) {
  ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

Win32TranslatorWindow::Win32TranslatorWindow(Hotkeys& hotkeys, ClipboardFlow& flow,
                                             std::function<std::vector<FlowSection>()> engines,
                                             UrlOpener openUrl)
    : logic_(*this, hotkeys, flow, std::move(engines), &SystemThreads()),
      openUrl_(openUrl ? std::move(openUrl) : ShellOpenUrl) {}

Win32TranslatorWindow::~Win32TranslatorWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Win32TranslatorWindow::Open() {
  if (hwnd_) return win::Reactivate(hwnd_);
  HWND hwnd = win::CreateCentredWindow(kClassName, win::ObjectProc<Win32TranslatorWindow>,
                                       texts::kTranslatorTitle, kLayout, nullptr, this);
  if (!hwnd) return;
  const int dpi = win::WindowDpi(hwnd);
  const DWORD edit = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP;
  HWND input = win::Control(hwnd, "EDIT", "", edit, kItems[kInput], dpi, WS_EX_CLIENTEDGE);
  win::Control(hwnd, "STATIC", FromUtf8(texts::kTranslatorHint), SS_LEFT, kItems[kHint], dpi);
  HWND engines = win::Control(hwnd, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                              kItems[kEngine], dpi);
  HWND button = win::Control(hwnd, "BUTTON", FromUtf8(texts::kTranslateButton),
                             BS_PUSHBUTTON | WS_TABSTOP, kItems[kButton], dpi);
  // SS_NOTIFY: a static control reports double-clicks only with it. A tab stop: the keyboard
  // reaches it, and Enter or Space opens the sites as a double-click does.
  HWND webSites =
      win::Control(hwnd, "STATIC", FromUtf8(texts::kWebSitesLabel),
                   SS_LEFT | SS_CENTERIMAGE | SS_NOTIFY | WS_TABSTOP, kItems[kWebSites], dpi);
  HWND result = win::Control(hwnd, "EDIT", "", edit, kItems[kResult], dpi, WS_EX_CLIENTEDGE);
  // Tab moves between the controls, Ctrl+Enter in the input translates, Esc closes.
  win::HandleControlKeys(input, win::CommandKey::CtrlEnter, kButtonId, BN_CLICKED);
  win::HandleControlKeys(engines);
  win::HandleControlKeys(button);
  win::HandleControlKeys(webSites, win::CommandKey::EnterOrSpace, kWebSitesId, STN_DBLCLK);
  win::ActAsLink(webSites, kWebSitesId, STN_DBLCLK);
  win::HandleControlKeys(result);
  hwnd_ = hwnd;
  deliveries_.Open(hwnd);
  logic_.OnCreate();
  ShowWindow(hwnd_, SW_SHOW);
  SetFocus(Item(kInputId));
}

Text Win32TranslatorWindow::InputText() {
  return win::WindowText(Item(kInputId));
}

void Win32TranslatorWindow::SetEngineNames(const std::vector<Text>& names) {
  HWND engines = Item(kEngineId);
  SendMessageA(engines, CB_RESETCONTENT, 0, 0);
  for (const Text& name : names)
    SendMessageA(engines, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(engines, CB_SETCURSEL, 0, 0);
}

int Win32TranslatorWindow::EngineIndex() {
  return static_cast<int>(SendMessageA(Item(kEngineId), CB_GETCURSEL, 0, 0));
}

Text Win32TranslatorWindow::ResultText() {
  return win::WindowText(Item(kResultId));
}

void Win32TranslatorWindow::SetResultText(const Text& text) {
  SetWindowTextA(Item(kResultId), text.c_str());
}

void Win32TranslatorWindow::AppendResultText(const Text& text) {
  const int end = GetWindowTextLengthA(Item(kResultId));
  SendMessageA(Item(kResultId), EM_SETSEL, end, end);
  SendMessageA(Item(kResultId), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32TranslatorWindow::SetButton(const Text& caption, bool enabled) {
  SetWindowTextA(Item(kButtonId), caption.c_str());
  EnableWindow(Item(kButtonId), enabled);
  // The engine about to run blocks this thread: whatever of the button still waits for a
  // paint is drawn now, or the busy look would not be seen.
  UpdateWindow(Item(kButtonId));
}

void Win32TranslatorWindow::ShowMessage(const Text& text) {
  MessageBoxA(nullptr, text.c_str(), FromUtf8(texts::kMessageCaption).c_str(),
              MB_OK | MB_TASKMODAL);
}

bool Win32TranslatorWindow::WaitDispatching(int ms) {
  const HWND window = hwnd_;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(ms)) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return hwnd_ == window && window != nullptr;
}

void Win32TranslatorWindow::Deliver(std::function<void()> done) {
  deliveries_.Deliver(std::move(done));
}

LRESULT Win32TranslatorWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case win::Deliveries::kMessage:
      deliveries_.RunWaiting();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
        logic_.OnTranslate();
        return 0;
      }
      if (LOWORD(wParam) == kWebSitesId && HIWORD(wParam) == STN_DBLCLK) {
        logic_.OnOpenWebSites();
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
      return win::OnButtonFace(wParam, RGB(0, 0, 0));
    case WM_CTLCOLORSTATIC: {
      const bool link = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kWebSitesId;
      return win::OnButtonFace(wParam, link ? RGB(0, 0, 255) : RGB(0, 0, 0));
    }
    case WM_DPICHANGED:
      win::OnDpiChanged(hwnd_, kLayout, wParam, lParam);
      return 0;
    case WM_DESTROY:
      deliveries_.Close();
      logic_.OnDestroying();
      break;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(hwnd_, message, wParam, lParam);
      hwnd_ = nullptr;
      return result;
    }
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace talvo
