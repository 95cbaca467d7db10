#include "platform/win32/window_util.h"

#include <map>

namespace talvo::win {

ATOM RegisterClassOnce(const char* name, WNDPROC proc) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &existing)) return 1;
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = proc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hIcon = ProgramIcon(32);
  cls.hIconSm = ProgramIcon(16);
  cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = name;
  return RegisterClassExA(&cls);
}

POINT CenteredOrigin(int width, int height) {
  return {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
          (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
}

HICON ProgramIcon(int size) {
  auto icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1),
                                            IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
  return icon ? icon : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

HFONT DefaultFont(int height) {
  static std::map<int, HFONT> fonts;
  HFONT& made = fonts[height];
  if (made) return made;
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  font.lfHeight = height;  // the cell: two lines of a 16-pixel caption fill a 32-pixel box
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  made = CreateFontIndirectA(&font);
  return made;
}

HFONT InterfaceFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HWND Control(HWND parent, const char* cls, const Text& text, DWORD style, int id, int x, int y,
             int w, int h, HFONT font, DWORD exStyle) {
  HWND control = CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w,
                                 h, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

HWND CreateCentredWindow(const char* className, WNDPROC proc, const char* titleUtf8, int width,
                         int height, HMENU menu, void* self) {
  if (!RegisterClassOnce(className, proc)) return nullptr;
  const POINT at = CenteredOrigin(width, height);
  return CreateWindowExA(0, className, FromUtf8(titleUtf8).c_str(), kFixedFrame, at.x, at.y, width,
                         height, nullptr, menu, GetModuleHandleA(nullptr), self);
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

}  // namespace talvo::win
