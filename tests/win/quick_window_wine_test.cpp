// The real Windows program's QuickWindow under Wine: its window, its clipboard translation
// from a Ctrl+C that another process sends with SendInput, and its tray and close handling.
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "app_fixture.h"
// After windows.h (in the fixture), which it needs.
#include <shellapi.h>
#include "platform/win32/app/single_instance.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;

class QuickWindowWine : public AppWine {
 protected:
  // A control's place in its window's client area.
  LayoutRect ItemRect(HWND item) {
    RECT r{};
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, GetParent(item), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  int FontHeight(HWND item) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
  }
};

// Text of any script copied anywhere reaches both services whole: the program's code page is
// UTF-8 whatever the system's.
TEST_F(QuickWindowWine, EveryScriptReachesBothServices) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  SendMessageA(window, WM_CLOSE, 0, 0);
  const char text[] = "안녕하세요 😀 Tiếng Việt";
  SendCtrlC(FromUtf8(text));
  EXPECT_TRUE(
      PumpUntil([&] { return IsWindowVisible(window) && server_.requests().size() >= 2; }, 30000));
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(FormField(requests[0].body, "q"), text);
  EXPECT_EQ(FormField(requests[1].body, "w"), text);
}

// Moved to a display of another scale, the window takes the place the system suggests and
// its controls and fonts follow; back at 96 DPI everything is as it was.
TEST_F(QuickWindowWine, FollowsTheDisplaysScale) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  HWND box = GetDlgItem(window, Win32QuickWindow::kFirstBoxId);
  const int interfaceFont = FontHeight(box);
  RECT before{};
  GetWindowRect(window, &before);
  for (const int dpi : {144, 192, 96}) {
    RECT suggested{40, 30, 40 + ScaleToDpi(523, dpi), 30 + ScaleToDpi(374, dpi)};
    if (dpi == 96) suggested = before;
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_TRUE(EqualRect(&r, &suggested)) << dpi;
    EXPECT_EQ(ItemRect(ResultBox()), ScaleToDpi(LayoutRect{8, 8, 504, 304}, dpi)) << dpi;
    EXPECT_EQ(ItemRect(box), ScaleToDpi(LayoutRect{56, 336, 80, 24}, dpi)) << dpi;
    EXPECT_EQ(FontHeight(ResultBox()), ScaleToDpi(19, dpi)) << dpi;
    EXPECT_EQ(FontHeight(box), MulDiv(interfaceFont, dpi, win::WindowDpi(window))) << dpi;
  }
}

TEST_F(QuickWindowWine, ShowsTheWindowAndTranslatesACopyFromAnotherProcess) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  // The texts as the user sees them, under any system locale.
  EXPECT_EQ(WideText(window), Wide(texts::kQuickTitle));
  EXPECT_EQ(WindowText(window), FromUtf8(texts::kQuickTitle));
  EXPECT_TRUE(IsWindowVisible(window));
  // 523 x 374 at 96 DPI, as large at any other, centred.
  const int dpi = win::WindowDpi(window);
  const int width = ScaleToDpi(523, dpi), height = ScaleToDpi(374, dpi);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, width) << dpi;
  EXPECT_EQ(r.bottom - r.top, height) << dpi;
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  EXPECT_EQ(ItemRect(ResultBox()), ScaleToDpi(LayoutRect{8, 8, 504, 304}, dpi));
  EXPECT_EQ(FontHeight(ResultBox()), ScaleToDpi(19, dpi));
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME));
  // The controls are Common Controls 6 (the system's visual styles), as the manifest asks.
  char controls[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("comctl32.dll"), controls, MAX_PATH);
  CharLowerA(controls);
  EXPECT_NE(std::string(controls).find("common-controls_6595b64144ccf1df_6."), std::string::npos)
      << controls;
  wchar_t menuTitle[32] = {};
  GetMenuStringW(GetMenu(window), 0, menuTitle, 32, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(menuTitle), Wide("菜单"));
  EXPECT_EQ(WideText(ResultBox()), Wide(texts::kWelcome));
  // Drawn in fonts that hold the Chinese texts, under any system locale.
  EXPECT_EQ(MissingGlyphs(ResultBox()), 0);
  EXPECT_EQ(MissingGlyphs(GetDlgItem(window, Win32QuickWindow::kFirstBoxId)), 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(window, Win32QuickWindow::kFirstBoxId), BM_GETCHECK, 0, 0),
            BST_CHECKED);

  // Closed windows stay alive, hidden; the popup brings them back.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));

  SendCtrlC("hello");
  const Text expected = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
      << WindowText(ResultBox());
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) && !Topmost(); }, 5000));
  const auto requests = InServiceOrder(server_.requests());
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
    SendCtrlC(press == 0 ? "first copy" : "second copy");
    EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
        << WindowText(ResultBox());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 5000));
    EXPECT_EQ(DoorsKnockedAt(server_.requests()), DoorsOfPress(press)) << press;
  }
}

TEST_F(QuickWindowWine, TheJsonDoorsTranslateWhenEveryDoorBeforeThemIsClosed) {
  jsonDoorsOnly_ = true;
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  SendMessageA(window, WM_CLOSE, 0, 0);
  SendCtrlC("Press <A> & go\r\nsecond line");
  const Text expected = FromUtf8(
      "谷歌翻译\r\n译:Press <A> & go\r\n译:second line\r\n\r\n有道翻译\r\n译:Press <A> & go\r\n"
      "译:second line");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
      << WindowText(ResultBox());
  std::vector<std::string> doors;
  for (const SeenRequest& r : InServiceOrder(server_.requests()))
    doors.push_back(r.target.substr(0, 22));
  // The original door, at and dict-chrome-ex refused, batchexecute and clients5 too.
  EXPECT_EQ(doors, (std::vector<std::string>{"/translate_a/single?cl", "/translate_a/single?cl",
                                             "/translate_a/single?cl", "/_/TranslateWebserverU",
                                             "/translate_a/t?client=", "/v1/translateHtml",
                                             "/ajax.php?a=fy", "/dictionary/fy/batch?c"}));
}

// Google's newer doors in the popup: at alone open (its object answer), then clients5 alone
// (one element per line, each with its language); iciba through its batch door.
TEST_F(QuickWindowWine, TheNewGoogleDoorsTranslateInThePopup) {
  using Fake = LineDoorsFake;
  jsonDoorsOnly_ = true;
  jsonDoors_.pagesOpen = false;
  ASSERT_TRUE(app_.Load());
  SendMessageA(app_.quickWindow(), WM_CLOSE, 0, 0);
  const struct {
    Fake::AtForm at;
    Fake::Clients5Form clients5;
    const char* google;  // Google's section
  } cases[] = {
      {Fake::AtForm::Object, Fake::Clients5Form::Closed, "译:Press <A> & go\r\nsecond line"},
      {Fake::AtForm::Closed, Fake::Clients5Form::WithLanguage,
       "译:Press <A> & go\r\n译:second line"},
  };
  for (const auto& c : cases) {
    jsonDoors_.atForm = c.at;
    jsonDoors_.clients5Form = c.clients5;
    SetWindowTextA(ResultBox(), "");
    SendCtrlC("Press <A> & go\r\nsecond line");
    const Text expected = FromUtf8(std::string("谷歌翻译\r\n") + c.google +
                                   "\r\n\r\n有道翻译\r\n译:Press <A> & go\r\n译:second line");
    EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
        << WindowText(ResultBox());
  }
}

TEST_F(QuickWindowWine, APdfCopyReachesTheServicesAsParagraphsAndComesBackInItsShape) {
  jsonDoorsOnly_ = true;
  ASSERT_TRUE(app_.Load());
  SendMessageA(app_.quickWindow(), WM_CLOSE, 0, 0);
  // A PDF viewer's copy: one line per printed line, no blank line before the example.
  const std::string paragraph =
      "Reflowing text copied from a PDF viewer joins the lines of one paragraph, so that the "
      "services see whole sentences instead of the pieces a line break leaves. The lines of a "
      "list item join into it, and a line of code stays on its own.";
  SendCtrlC(
      "Reflowing text copied from a PDF viewer joins the lines of one paragraph, so that the "
      "services\r\n"
      "see whole sentences instead of the pieces a line break leaves. The lines of a list item "
      "join\r\n"
      "into it, and a line of code stays on its own.\r\n"
      "Example:\r\n"
      "talvo-cli --units --reflow < page.txt\r\n");
  const std::string units =
      "译:" + paragraph + "\r\n译:Example:\r\n译:talvo-cli --units --reflow < page.txt\r\n";
  const Text expected = FromUtf8("谷歌翻译\r\n" + units + "\r\n\r\n有道翻译\r\n" + units);
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
      << WindowText(ResultBox());
  // The text doors got the paragraph whole too (the copy's own line end at the end stays).
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_FALSE(requests.empty());
  const SeenRequest& first = requests.front();
  EXPECT_EQ(FormField(first.method == "GET" ? first.target : "?" + first.body, "q"),
            paragraph + "\r\nExample:\r\ntalvo-cli --units --reflow < page.txt\r\n");
}

// A slow Google does not hold back iciba's result; its own lands in the window later without
// showing it again once the user has hidden it.
TEST_F(QuickWindowWine, ASlowServiceDoesNotHoldBackTheOthersResult) {
  googleDelayMs_ = 6000;
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  SendMessageA(window, WM_CLOSE, 0, 0);
  SendCtrlC("slow google");
  const Text first = FromUtf8("谷歌翻译\r\n（翻译中…）\r\n\r\n有道翻译\r\n你好");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == first; }, 5000))
      << WindowText(ResultBox());
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 2000));
  // The user selects iciba's line, to copy it, and hides the window before Google answers.
  const int length = GetWindowTextLengthW(ResultBox());
  SendMessageW(ResultBox(), EM_SETSEL, length - 2, length);
  ShowWindow(window, SW_HIDE);
  const Text both = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == both; }, 15000))
      << WindowText(ResultBox());
  DWORD from = 0, to = 0;
  SendMessageW(ResultBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
               reinterpret_cast<LPARAM>(&to));
  std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(ResultBox())) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(
      GetWindowTextW(ResultBox(), shown.data(), static_cast<int>(shown.size()))));
  EXPECT_EQ(shown.substr(from, to - from), L"\x4f60\x597d");  // 你好, still selected
  PumpUntil([] { return false; }, 300);
  EXPECT_FALSE(IsWindowVisible(window));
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

// A notification area of the test's own, on a thread of its own: Wine's shell32 hands each
// Shell_NotifyIcon call to the first window of the shell's tray class as WM_COPYDATA (the
// operation, then the icon's window, identifier, flags, callback message and tip, then its
// image), which this one keeps.
class FakeTray {
 public:
  struct Call {
    ULONG_PTR operation;
    std::vector<char> data;
  };
  FakeTray() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return threadId_ != 0; });
  }
  ~FakeTray() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  std::vector<Call> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
      auto* tray = reinterpret_cast<FakeTray*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      const char* bytes = static_cast<const char*>(data->lpData);
      std::lock_guard lock(tray->mutex_);
      tray->calls_.push_back({data->dwData, std::vector<char>(bytes, bytes + data->cbData)});
      return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  void Run() {
    WNDCLASSA type{};
    type.lpfnWndProc = Proc;
    type.lpszClassName = "Shell_TrayWnd";
    RegisterClassA(&type);
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                              nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    {
      std::lock_guard lock(mutex_);
      threadId_ = GetCurrentThreadId();
    }
    ready_.notify_all();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(window_);
  }
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
  std::vector<Call> calls_;
};

// When the shell starts again (Explorer after a crash or an update) it announces a new
// taskbar, whose notification area is empty: the icon is added again, the same icon.
TEST_F(QuickWindowWine, TheTrayIconComesBackWhenTheShellStartsAgain) {
  FakeTray tray;
  if (FindWindowExA(nullptr, nullptr, "Shell_TrayWnd", nullptr) != tray.window())
    GTEST_SKIP() << "the desktop's own notification area comes first";
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  const auto adds = [&] {
    std::vector<FakeTray::Call> added;
    for (const auto& call : tray.Calls())
      if (call.operation == NIM_ADD) added.push_back(call);
    return added;
  };
  ASSERT_TRUE(PumpUntil([&] { return adds().size() == 1; }, 5000));
  const std::vector<char> first = adds()[0].data;
  // The icon's window, its identifier and its tip, where Wine puts them.
  ASSERT_GE(first.size(), 16u + 256u);
  LONG hwnd = 0;
  UINT id = 0;
  std::memcpy(&hwnd, first.data(), sizeof hwnd);
  std::memcpy(&id, first.data() + 4, sizeof id);
  EXPECT_EQ(hwnd, static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)));
  EXPECT_EQ(id, Win32QuickWindow::kTrayId);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(first.data() + 16)),
            Wide(texts::kTrayTip));
  const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(HWND_BROADCAST, taskbarCreated, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
  ASSERT_TRUE(PumpUntil([&] { return adds().size() == 2; }, 5000));
  EXPECT_EQ(adds()[1].data, first);  // the same identifier, tip and image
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

// The popup shows over the application the user copied in, restored if minimised, and leaves
// that application the foreground.
TEST_F(QuickWindowWine, ThePopupLeavesTheForegroundWithTheApplication) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  const Text expected = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
  for (const char* before : {"hidden", "minimised"}) {
    if (std::string(before) == "hidden")
      SendMessageA(window, WM_CLOSE, 0, 0);
    else
      ShowWindow(window, SW_MINIMIZE);
    SetWindowTextA(ResultBox(), "");
    EXPECT_EQ(SendCtrlC("hello", 4000), 0) << "the popup took the foreground; it was " << before;
    EXPECT_EQ(WindowText(ResultBox()), expected) << before;
    EXPECT_TRUE(IsWindowVisible(window) && !IsIconic(window)) << before;
  }
}

// A Ctrl+C that copies nothing sends nothing and shows nothing; one in the program's own
// window copies as the user asked and translates nothing.
TEST_F(QuickWindowWine, NoCopyOrACopyOutOfThePopupSendsNothing) {
  ASSERT_TRUE(app_.Load());
  HWND window = app_.quickWindow();
  SendMessageA(window, WM_CLOSE, 0, 0);
  SendCtrlC();
  PumpUntil([] { return false; }, 1500);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_FALSE(IsWindowVisible(window));

  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetWindowTextA(ResultBox(), "one two");
  SetFocus(ResultBox());
  SendMessageA(ResultBox(), EM_SETSEL, 4, 7);
  PumpUntil([&] { return GetForegroundWindow() == window; }, 3000);
  SendCtrlC({}, 0, true);
  PumpUntil([] { return false; }, 1500);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_EQ(WindowText(ResultBox()), "one two");
  Win32Clipboard clipboard;
  EXPECT_EQ(clipboard.ReadText(), "two");
}

TEST(Win32Clipboard, TextAndSecrets) {
  Win32Clipboard clipboard;
  HWND owner = ClipboardOwner();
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

// A program of the system's code page (here GBK) that copies only CF_TEXT: the system's
// Unicode text of it reaches the program whole.
TEST(Win32Clipboard, TextOfAGbkProgram) {
  Win32Clipboard clipboard;
  HWND owner = ClipboardOwner();
  const char gbk[] = "\xd6\xd0\xce\xc4 text";           // 中文
  const LCID chinese = MAKELCID(0x0804, SORT_DEFAULT);  // Chinese (PRC)
  PutOnClipboard(owner, {{CF_TEXT, gbk, sizeof gbk}, LocaleItem(chinese)});
  EXPECT_EQ(clipboard.ReadText(), "中文 text");
  DestroyWindow(owner);
}

// Text copied as Unicode with the clipboard's locale of another language (a program running
// under another locale): it reaches the program through the program's own code page, where
// CF_TEXT would have converted it through that locale's.
TEST(Win32Clipboard, UnicodeTextThroughTheProgramsCodePage) {
  Win32Clipboard clipboard;
  HWND owner = ClipboardOwner();
  const LCID english = MAKELCID(0x0409, SORT_DEFAULT);  // English (US)
  PutOnClipboard(owner, {UnicodeItem(L"中文 text"), LocaleItem(english)});
  EXPECT_EQ(clipboard.ReadText(), FromUtf8("中文 text"));
  DestroyWindow(owner);
}

}  // namespace
}  // namespace talvo
