#include "platform/win32/ui/window_util.h"

#include <map>
#include <utility>

namespace talvo::win {

ATOM RegisterClassOnce(const char* name, WNDPROC proc) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &existing)) return 1;
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = proc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
  cls.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = name;
  return RegisterClassExA(&cls);
}

namespace {

// Functions of newer Windows versions than the one the program is built for, or null.
template <typename Function>
Function User32Function(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleA("user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kBaseDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kBaseDpi;
}

int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow && hwnd ? getDpiForWindow(hwnd) : 0;
  return dpi ? static_cast<int>(dpi) : SystemDpi();
}

int MetricForDpi(int index, int dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

HICON ProgramIcon(int size) {
  static std::map<int, HICON> icons;
  HICON& icon = icons[size];
  if (!icon)
    icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
  return icon ? icon : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

void SetWindowIcons(HWND hwnd, int dpi) {
  SendMessageA(hwnd, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(ProgramIcon(MetricForDpi(SM_CXSMICON, dpi))));
  SendMessageA(hwnd, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(ProgramIcon(MetricForDpi(SM_CXICON, dpi))));
}

HFONT FontFor(int height, int dpi) {
  static std::map<std::pair<int, int>, HFONT> fonts;
  HFONT& made = fonts[{height, dpi}];
  if (made) return made;
  // The stock interface font's face, and its height as made for the system's DPI.
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  if (height == kInterfaceFont) {
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
  } else {
    font.lfHeight = height;  // the cell: two lines of a 16-pixel caption fill a 32-pixel box
    font.lfWeight = FW_NORMAL;
  }
  font.lfWidth = 0;
  // The program's texts are Chinese: a font that holds them, whatever the system's locale
  // (on an English system the face alone maps to a Latin font).
  font.lfCharSet = GB2312_CHARSET;
  made = CreateFontIndirectA(&font);
  return made;
}

HWND Control(HWND parent, const char* cls, const Text& text, DWORD style, const LayoutItem& item,
             int dpi, DWORD exStyle) {
  const LayoutItem scaled = ScaleToDpi(item, dpi);
  const LayoutRect& at = scaled.at;
  HWND control = CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.x,
                                 at.y, at.width, at.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (control)
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(scaled.fontHeight, dpi)),
                 FALSE);
  return control;
}

namespace {

// A window and its controls, placed as the layout logic says.
class ScaledWindow : public ScaledWindowView {
 public:
  explicit ScaledWindow(HWND hwnd) : hwnd_(hwnd) {}
  void PlaceWindow(const LayoutRect& outer) override {
    SetWindowPos(hwnd_, nullptr, outer.x, outer.y, outer.width, outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void PlaceItem(int id, const LayoutRect& at, int fontHeight, int dpi) override {
    HWND item = GetDlgItem(hwnd_, id);
    if (!item) return;
    SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(fontHeight, dpi)), FALSE);
    MoveWindow(item, at.x, at.y, at.width, at.height, TRUE);
  }

 private:
  HWND hwnd_;
};

LayoutRect ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

HWND CreateCentredWindow(const char* className, WNDPROC proc, const char* titleUtf8,
                         const WindowLayout& layout, HMENU menu, void* self) {
  if (!RegisterClassOnce(className, proc)) return nullptr;
  // A new window opens on the primary display, whose DPI the system's is, unless the user has
  // changed its scale since signing in: then the window's own DPI corrects it below.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int systemDpi = SystemDpi();
  const LayoutRect at = CentredAt(layout, systemDpi, screenWidth, screenHeight);
  HWND hwnd = CreateWindowExA(0, className, FromUtf8(titleUtf8).c_str(), kFixedFrame, at.x, at.y,
                              at.width, at.height, nullptr, menu, GetModuleHandleA(nullptr), self);
  if (!hwnd) return nullptr;
  const int dpi = WindowDpi(hwnd);
  if (dpi != systemDpi) {
    ScaledWindow(hwnd).PlaceWindow(CentredAt(layout, dpi, screenWidth, screenHeight));
  }
  SetWindowIcons(hwnd, dpi);
  return hwnd;
}

void OnDpiChanged(HWND hwnd, const WindowLayout& layout, WPARAM wParam, LPARAM lParam) {
  const int dpi = HIWORD(wParam);
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  LayoutRect rect;
  if (suggested)
    rect = {suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top};
  ScaledWindow view(hwnd);
  if (talvo::OnDpiChanged(view, layout, dpi, ScreenRect(hwnd), suggested ? &rect : nullptr))
    SetWindowIcons(hwnd, dpi);
}

LRESULT OnButtonFace(WPARAM dc, COLORREF text) {
  SetTextColor(reinterpret_cast<HDC>(dc), text);
  SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

Text WindowText(HWND hwnd) {
  Text text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Reactivate(HWND hwnd) {
  if (IsIconic(hwnd)) {
    ShowWindow(hwnd, SW_RESTORE);
  } else {
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
  }
}

void FillListBox(HWND list, const std::vector<Text>& lines, int selected) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const Text& line : lines)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace talvo::win
