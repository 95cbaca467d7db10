// The translator and settings windows of the Windows program under Wine, opened from
// QuickWindow's menu, against loopback services.
#include <oleacc.h>

#include <memory>
#include <vector>

#include "app_fixture.h"
#include "platform/win32/com/com_util.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;

class SecondaryWindowsWine : public AppWine {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.Load()); }
  void Menu(MenuItem item) {
    SendMessageA(app_.quickWindow(), WM_COMMAND, static_cast<WPARAM>(item), 0);
  }
  HWND Translator(int id) { return GetDlgItem(app_.translatorWindow(), id); }
  bool HotkeysActive() {
    return SharedHotkeys().table().at(1).id == 1000001 &&
           SharedHotkeys().table().at(2).id == 1000002;
  }
  void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }
  // A click of 翻译, then the window's messages until the result is in and the button is back
  // (the engine runs on a thread of its own), or the window is gone.
  void Translate(HWND button) {
    Click(button);
    EXPECT_TRUE(PumpUntil(
        [&] {
          return !IsWindow(button) ||
                 (IsWindowEnabled(button) && WindowText(button) == FromUtf8("翻译"));
        },
        30000));
  }
};

// While the engine runs, the button already shows the busy caption and the disabled look.
TEST_F(SecondaryWindowsWine, TheBusyButtonIsDrawnBeforeTheEngineRuns) {
  using W = Win32TranslatorWindow;
  Menu(MenuItem::Translator);
  HWND button = Translator(W::kButtonId);
  UpdateWindow(app_.translatorWindow());
  std::atomic<int> enabled{-1}, paintPending{-1};
  std::wstring caption;
  duringRequest_ = [&] {
    wchar_t text[64] = {};
    InternalGetWindowText(button, text, 64);  // no message to the blocked thread
    caption = text;
    enabled = IsWindowEnabled(button) ? 1 : 0;
    paintPending = GetUpdateRect(button, nullptr, FALSE) ? 1 : 0;
  };
  SetWindowTextA(Translator(W::kInputId), "hello");
  Translate(button);
  duringRequest_ = nullptr;
  EXPECT_EQ(caption, L"正在翻译中");
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(paintPending, 0);
  EXPECT_EQ(WindowText(button), FromUtf8("翻译"));
  SendMessageA(app_.translatorWindow(), WM_CLOSE, 0, 0);
}

TEST_F(SecondaryWindowsWine, TranslatorTranslatesWithTheChosenEngineAndHotkeysReturnAfter) {
  Menu(MenuItem::Translator);
  HWND window = app_.translatorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WideText(window), Wide(texts::kTranslatorTitle));
  EXPECT_EQ(WideText(Translator(Win32TranslatorWindow::kHintId)), Wide(texts::kTranslatorHint));
  EXPECT_EQ(WideText(Translator(Win32TranslatorWindow::kWebSitesId)), Wide(texts::kWebSitesLabel));
  for (const int id : {Win32TranslatorWindow::kHintId, Win32TranslatorWindow::kWebSitesId,
                       Win32TranslatorWindow::kButtonId})
    EXPECT_EQ(MissingGlyphs(Translator(id)), 0) << id;
  // 591 x 462 at 96 DPI, as large at any other.
  const int dpi = win::WindowDpi(window);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, ScaleToDpi(591, dpi));
  EXPECT_EQ(r.bottom - r.top, ScaleToDpi(462, dpi));
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - ScaleToDpi(591, dpi)) / 2);
  GetWindowRect(Translator(Win32TranslatorWindow::kButtonId), &r);
  EXPECT_EQ(r.right - r.left, ScaleToDpi(104, dpi));
  EXPECT_EQ(r.bottom - r.top, ScaleToDpi(40, dpi));
  EXPECT_FALSE(HotkeysActive());
  Menu(MenuItem::Translator);
  EXPECT_EQ(app_.translatorWindow(), window);  // one window

  using W = Win32TranslatorWindow;
  SetWindowTextA(Translator(W::kInputId), "hello");
  Translate(Translator(W::kButtonId));
  EXPECT_EQ(WindowText(Translator(W::kResultId)), FromUtf8("谷歌结果"));
  EXPECT_EQ(WindowText(Translator(W::kButtonId)), FromUtf8("翻译"));
  EXPECT_TRUE(IsWindowEnabled(Translator(W::kButtonId)));
  SendMessageA(Translator(W::kEngineId), CB_SETCURSEL, 1, 0);
  Translate(Translator(W::kButtonId));
  EXPECT_EQ(WindowText(Translator(W::kResultId)), FromUtf8("你好"));
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=hello");
  EXPECT_EQ(requests[1].body, "w=hello");

  // The label's double-click asks for the four sites.
  SetWindowTextA(Translator(W::kInputId), "AT&T #1?");
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(W::kWebSitesId, STN_DBLCLK),
               reinterpret_cast<LPARAM>(Translator(W::kWebSitesId)));
  ASSERT_EQ(urls_.size(), 4u);
  EXPECT_EQ(urls_[0],
            "https://translate.google.com/#view=home&op=translate&sl=auto&tl=zh-CN&text="
            "AT%26T%20%231%3F");
  EXPECT_EQ(urls_[3], "https://www.iciba.com/AT%26T%20%231%3F");

  // Closed: Ctrl+C translates again.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(HotkeysActive());
  SendCtrlC("hello");
  const Text expected = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
      << WindowText(ResultBox());
}

TEST_F(SecondaryWindowsWine, EmptyResultShowsTheFailureNotice) {
  silent_ = true;
  Menu(MenuItem::Translator);
  using W = Win32TranslatorWindow;
  SetWindowTextA(Translator(W::kInputId), "hello");
  Translate(Translator(W::kButtonId));
  // The service answered, with nothing: the notice, and on the next line why.
  EXPECT_EQ(WindowText(Translator(W::kResultId)),
            FromUtf8(texts::kTranslationFailed) + "\r\n" + FromUtf8(texts::kRefused));
  SendMessageA(app_.translatorWindow(), WM_CLOSE, 0, 0);
}

TEST_F(SecondaryWindowsWine, ClosingDuringTheWaitEndsTheTranslationQuietly) {
  Menu(MenuItem::Translator);
  HWND window = app_.translatorWindow();
  using W = Win32TranslatorWindow;
  SetWindowTextA(Translator(W::kInputId), "hello");
  PostMessageA(window, WM_CLOSE, 0, 0);  // handled while the engine runs
  Translate(Translator(W::kButtonId));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(app_.translatorWindow(), nullptr);
  EXPECT_TRUE(HotkeysActive());
}

// A key as the focused control gets it: its key-down, the character TranslateMessage makes of
// it, its key-up, with the modifier held in the thread's key state. (Under Wine, SendInput's
// keys go to the window that has the X11 focus, which the window manager decides.)
void Press(WORD vk, WORD modifier = 0) {
  BYTE state[256];
  GetKeyboardState(state);
  if (modifier) state[modifier] |= 0x80;
  SetKeyboardState(state);
  HWND focus = GetFocus();
  SendMessageA(focus, WM_KEYDOWN, vk, 1);
  const WPARAM character = vk == VK_TAB      ? '\t'
                           : vk == VK_ESCAPE ? 0x1b
                           : vk == VK_SPACE  ? ' '
                           : vk == VK_RETURN ? (modifier == VK_CONTROL ? '\n' : '\r')
                                             : 0;
  if (character) SendMessageA(focus, WM_CHAR, character, 1);
  SendMessageA(focus, WM_KEYUP, vk, 0xC0000001);
  if (modifier) state[modifier] &= ~0x80;
  SetKeyboardState(state);
}

// The keyboard alone: Tab and Shift+Tab go from control to control without typing a tab, the
// web-site label opens the sites on Enter, Ctrl+Enter translates, Esc closes either window.
TEST_F(SecondaryWindowsWine, TheWindowsWorkFromTheKeyboard) {
  using W = Win32TranslatorWindow;
  Menu(MenuItem::Translator);
  HWND window = app_.translatorWindow();
  SetForegroundWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window; }, 3000));
  PumpUntil([] { return false; }, 500);  // the window manager's focus events are in
  SetFocus(Translator(W::kInputId));
  ASSERT_EQ(GetFocus(), Translator(W::kInputId));
  SetWindowTextA(Translator(W::kInputId), "hello");
  const int order[] = {W::kEngineId, W::kButtonId, W::kWebSitesId, W::kResultId, W::kInputId};
  for (const int id : order) {
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Translator(id)) << id;
  }
  Press(VK_TAB, VK_SHIFT);
  EXPECT_EQ(GetFocus(), Translator(W::kResultId));
  EXPECT_EQ(WindowText(Translator(W::kInputId)), "hello");  // no tab typed
  SetFocus(Translator(W::kWebSitesId));
  Press(VK_RETURN);
  EXPECT_EQ(urls_.size(), 4u);

  SetFocus(Translator(W::kInputId));
  Press(VK_RETURN, VK_CONTROL);
  EXPECT_TRUE(PumpUntil(
      [&] { return WindowText(Translator(W::kResultId)) == FromUtf8("谷歌结果"); }, 30000));
  EXPECT_EQ(WindowText(Translator(W::kInputId)), "hello");  // no line break typed
  ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(Translator(W::kButtonId)) != FALSE; }, 5000));
  Press(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 3000));
  EXPECT_TRUE(HotkeysActive());

  Menu(MenuItem::Settings);
  HWND settings = app_.settingsWindow();
  SetForegroundWindow(settings);
  PumpUntil([&] { return GetForegroundWindow() == settings; }, 3000);
  PumpUntil([] { return false; }, 500);
  SetFocus(GetDlgItem(settings, Win32SettingsWindow::kFirstBoxId));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(settings, Win32SettingsWindow::kSecondBoxId));
  Press(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(settings) || !IsWindow(settings); }, 3000));
}

struct ReleaseCom {
  void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ReleaseCom>;

// The control's accessible object, as a screen reader gets it.
AccessiblePtr AccessibleOf(HWND control) {
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible,
                             reinterpret_cast<void**>(&object));
  return AccessiblePtr(object);
}

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

std::wstring AccessibleName(IAccessible* object) {
  BSTR name = nullptr;
  if (FAILED(object->get_accName(Self(), &name)) || !name) return L"";
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

// The control's pixels as it shows them now, row by row.
std::vector<std::vector<COLORREF>> Pixels(HWND control) {
  UpdateWindow(control);
  RECT client;
  GetClientRect(control, &client);
  std::vector<std::vector<COLORREF>> rows(client.bottom, std::vector<COLORREF>(client.right));
  HDC dc = GetDC(control);
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) rows[y][x] = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return rows;
}

// The pixels of the control's top row and left column, where a focus frame is drawn.
std::vector<COLORREF> Edges(HWND control) {
  const auto rows = Pixels(control);
  std::vector<COLORREF> edges = rows.empty() ? std::vector<COLORREF>() : rows.front();
  for (const auto& row : rows)
    if (!row.empty()) edges.push_back(row.front());
  return edges;
}

// Whether the control shows blue text (the web-site label's colour) anywhere.
bool ShowsBlueText(HWND control) {
  for (const auto& row : Pixels(control))
    for (const COLORREF pixel : row)
      if (GetBValue(pixel) > 150 && GetRValue(pixel) < 100 && GetGValue(pixel) < 100) return true;
  return false;
}

// The web-site label is a link to a screen reader (role, state, a default action that opens
// the sites) and shows the focus as the other controls do; the settings' boxes are named by
// their captions. (Wine keeps no focus-cue state: that Tab turns the cues on in a window
// opened by the mouse cannot be seen here.)
TEST_F(SecondaryWindowsWine, TheLinkAndTheFocusAsAssistiveTechnologyAndTheEyeMeetThem) {
  using W = Win32TranslatorWindow;
  com::Apartment apartment;
  Menu(MenuItem::Translator);
  HWND window = app_.translatorWindow();
  SetWindowTextA(Translator(W::kInputId), "hello");
  AccessiblePtr link = AccessibleOf(Translator(W::kWebSitesId));
  ASSERT_NE(link, nullptr);
  com::Variant role, state;
  ASSERT_EQ(link->get_accRole(Self(), role.get()), S_OK);
  EXPECT_EQ(role.get()->vt, VT_I4);
  EXPECT_EQ(role.get()->lVal, ROLE_SYSTEM_LINK);
  ASSERT_EQ(link->get_accState(Self(), state.get()), S_OK);
  EXPECT_TRUE(state.get()->lVal & STATE_SYSTEM_LINKED);
  EXPECT_TRUE(state.get()->lVal & STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(AccessibleName(link.get()), Wide(texts::kWebSitesLabel));
  EXPECT_EQ(link->accDoDefaultAction(Self()), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return urls_.size() == 4u; }, 3000));
  link.reset();

  HWND label = Translator(W::kWebSitesId);
  SetFocus(Translator(W::kButtonId));
  const std::vector<COLORREF> unfocused = Edges(label);
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), label);
  EXPECT_NE(Edges(label), unfocused) << "no focus frame on the web-site label";
  EXPECT_TRUE(ShowsBlueText(label)) << "the focused label lost its text";
  Press(VK_TAB);
  EXPECT_EQ(Edges(label), unfocused) << "the frame stays after the focus left";
  EXPECT_TRUE(ShowsBlueText(label));
  SendMessageA(window, WM_CLOSE, 0, 0);

  Menu(MenuItem::Settings);
  HWND settings = app_.settingsWindow();
  const std::pair<int, const char*> boxes[] = {
      {Win32SettingsWindow::kFirstBoxId, texts::kImmediateMode},
      {Win32SettingsWindow::kSecondBoxId, texts::kSecondCMode}};
  for (const auto& [id, caption] : boxes) {
    AccessiblePtr box = AccessibleOf(GetDlgItem(settings, id));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(AccessibleName(box.get()), Wide(caption));
  }
  SendMessageA(settings, WM_CLOSE, 0, 0);
}

TEST_F(SecondaryWindowsWine, SettingsChangeQuickWindowsPair) {
  Menu(MenuItem::Settings);
  HWND window = app_.settingsWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WideText(window), Wide(texts::kSettingsTitle));
  using S = Win32SettingsWindow;
  EXPECT_EQ(WideText(GetDlgItem(window, S::kAboutId)), Wide(texts::kAbout));
  for (const int id : {S::kFirstBoxId, S::kSecondBoxId, S::kAboutId})
    EXPECT_EQ(MissingGlyphs(GetDlgItem(window, id)), 0) << id;
  const int dpi = win::WindowDpi(window);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, ScaleToDpi(384, dpi));
  EXPECT_EQ(r.bottom - r.top, ScaleToDpi(245, dpi));
  HWND first = GetDlgItem(window, S::kFirstBoxId), second = GetDlgItem(window, S::kSecondBoxId);
  const auto checked = [](HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  HWND quickFirst = GetDlgItem(app_.quickWindow(), Win32QuickWindow::kFirstBoxId);
  HWND quickSecond = GetDlgItem(app_.quickWindow(), Win32QuickWindow::kSecondBoxId);
  EXPECT_TRUE(checked(first));
  EXPECT_FALSE(checked(second));

  Click(second);
  EXPECT_FALSE(checked(first));
  EXPECT_TRUE(checked(second));
  EXPECT_FALSE(checked(quickFirst));
  EXPECT_TRUE(checked(quickSecond));

  Menu(MenuItem::Settings);
  EXPECT_EQ(app_.settingsWindow(), window);
  Click(second);  // both off
  EXPECT_FALSE(checked(quickFirst));
  EXPECT_FALSE(checked(quickSecond));

  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.settingsWindow(), nullptr);
  Click(quickFirst);  // a state set elsewhere shows in the next window
  Menu(MenuItem::Settings);
  EXPECT_TRUE(checked(GetDlgItem(app_.settingsWindow(), S::kFirstBoxId)));
}

}  // namespace
}  // namespace talvo
