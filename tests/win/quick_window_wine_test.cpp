// The real Windows program's QuickWindow under Wine: its window, its clipboard translation
// from a Ctrl+C that another process sends with SendInput, and its tray and close handling.
#include "app_fixture.h"
#include "platform/win32/single_instance_win32.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;

class QuickWindowWine : public AppWine {};

TEST_F(QuickWindowWine, ShowsTheWindowAndTranslatesACopyFromAnotherProcess) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  EXPECT_EQ(WindowText(window), FromUtf8(texts::kQuickTitle));
  EXPECT_TRUE(IsWindowVisible(window));
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 523);
  EXPECT_EQ(r.bottom - r.top, 374);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 523) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 374) / 2);
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME));
  char menuTitle[32] = {};
  GetMenuStringA(GetMenu(window), 0, menuTitle, sizeof menuTitle, MF_BYPOSITION);
  EXPECT_EQ(std::string(menuTitle), FromUtf8("菜单"));
  EXPECT_EQ(WindowText(ResultBox()), FromUtf8(texts::kWelcome));
  EXPECT_EQ(SendMessageA(GetDlgItem(window, Win32QuickWindow::kFirstBoxId), BM_GETCHECK, 0, 0),
            BST_CHECKED);

  // Closed windows stay alive, hidden; the popup brings them back.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));

  PutOnClipboard(window, "hello");
  SendCtrlC();
  const Text expected = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
      << WindowText(ResultBox());
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) && !Topmost(); }, 5000));
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=hello");
  EXPECT_EQ(requests[1].body, "w=hello");
  EXPECT_TRUE(exits_.empty());
}

TEST_F(QuickWindowWine, TheLaterDoorsTranslateWhenTheOldOnesAreClosed) {
  oldDoorsClosed_ = true;
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  SendMessageA(window, WM_CLOSE, 0, 0);
  const Text expected = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好，世界");
  for (int press = 0; press < 2; ++press) {
    server_.ForgetRequests();
    SetWindowTextA(ResultBox(), "");
    PutOnClipboard(window, press == 0 ? "first copy" : "second copy");
    SendCtrlC();
    EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
        << WindowText(ResultBox());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 5000));
    EXPECT_EQ(DoorsKnockedAt(server_.requests()), DoorsOfPress(press)) << press;
  }
}

BOOL CALLBACK CountQuickWindows(HWND window, LPARAM count) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == Win32QuickWindow::kClassName) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// A second start of the program, while this one holds the session's instance: it shows this
// window as a translation does and ends with 0; no second window appears.
TEST_F(QuickWindowWine, ASecondStartShowsTheRunningWindowAndEnds) {
  const SingleInstance running;
  ASSERT_TRUE(running.first());
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  ShowWindow(window, SW_MINIMIZE);
  SendMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindowVisible(window));

  EXPECT_EQ(RunBeside("talvo.exe", "", 20000), 0);
  EXPECT_TRUE(
      PumpUntil([&] { return IsWindowVisible(window) && !IsIconic(window) && !Topmost(); }, 5000));
  int windows = 0;
  EnumWindows(CountQuickWindows, reinterpret_cast<LPARAM>(&windows));
  EXPECT_EQ(windows, 1);
}

TEST_F(QuickWindowWine, TrayDoubleClickLeavesItOnTopAndQueryEndSessionIsRefused) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  SendMessageA(window, WM_APP + 100, 100, WM_LBUTTONUP);
  EXPECT_FALSE(Topmost());
  SendMessageA(window, WM_APP + 100, 100, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(Topmost());
  EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), FALSE);
  EXPECT_FALSE(IsWindowVisible(window));
  // The menu bar's exit item takes the tray icon down and exits with 0.
  SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(MenuItem::Exit), 0);
  EXPECT_EQ(exits_, std::vector<int>{0});
}

TEST_F(QuickWindowWine, MinimisedWindowIsRestoredByThePopup) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  ShowWindow(window, SW_MINIMIZE);
  PutOnClipboard(window, "hello");
  SendCtrlC();
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) && !IsIconic(window); }, 30000));
}

TEST(Win32Clipboard, TextAndSecrets) {
  Win32Clipboard clipboard;
  HWND owner =
      CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  const ClipboardStamp before = clipboard.Stamp();
  PutOnClipboard(owner, FromUtf8("中文 text"));
  const ClipboardStamp after = clipboard.Stamp();
  EXPECT_NE(after.changes, before.changes);
  EXPECT_GE(after.lastChangeMs, MonotonicMs() - 1000);
  EXPECT_TRUE(clipboard.WaitForChange(before.changes, 0));
  EXPECT_FALSE(clipboard.WaitForChange(after.changes, 50));
  EXPECT_EQ(clipboard.ReadText(), FromUtf8("中文 text"));
  PutOnClipboard(owner, "hunter2", true);
  EXPECT_EQ(clipboard.ReadText(), "");
  DestroyWindow(owner);
}

// Text copied as Unicode with the clipboard's locale of another language (a program running
// under another locale): it reaches the program through the program's own code page, where
// CF_TEXT would have converted it through that locale's.
TEST(Win32Clipboard, UnicodeTextThroughTheProgramsCodePage) {
  Win32Clipboard clipboard;
  HWND owner =
      CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  const std::wstring text = L"中文 text";
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  HGLOBAL locale = GlobalAlloc(GMEM_MOVEABLE, sizeof(LCID));
  *static_cast<LCID*>(GlobalLock(locale)) = MAKELCID(0x0409, SORT_DEFAULT);  // English (US)
  GlobalUnlock(locale);
  SetClipboardData(CF_LOCALE, locale);
  CloseClipboard();
  EXPECT_EQ(clipboard.ReadText(), FromUtf8("中文 text"));
  DestroyWindow(owner);
}

}  // namespace
}  // namespace talvo
