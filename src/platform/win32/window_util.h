// Small pieces every window of the Windows program shares.
#pragma once

#include <windows.h>

#include "platform/text.h"

namespace talvo::win {

// Registers a window class once; the window procedure gets the object given to
// CreateWindow through lpCreateParams back as GWLP_USERDATA.
ATOM RegisterClassOnce(const char* name, WNDPROC proc);

// Top-left of a window of that outer size centred on the primary screen.
POINT CenteredOrigin(int width, int height);

// The program's icon (resource 1) at a size, or the system's application icon.
HICON ProgramIcon(int size);

// A font of the default face, line height in pixels, regular weight; made once per height
// and kept for the life of the process (user-interface thread only).
HFONT DefaultFont(int height);
// The default interface font.
HFONT InterfaceFont();

HWND Control(HWND parent, const char* cls, const Text& text, DWORD style, int id, int x, int y,
             int w, int h, HFONT font, DWORD exStyle = 0);

// The window procedure for windows that belong to objects of T: the object given to
// CreateWindow is kept with the window at WM_NCCREATE, and once the object knows its window,
// every message goes to T::Handle.
template <typename T>
LRESULT CALLBACK ObjectProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  T* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  }
  if (self && self->hwnd() == hwnd) return self->Handle(message, wParam, lParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Fixed frame with the system menu, close and minimise buttons, no maximise.
inline constexpr DWORD kFixedFrame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Registers the class once and creates a fixed-frame window of that outer size, centred on
// the primary screen, its object given to the window procedure. Nothing when it fails.
HWND CreateCentredWindow(const char* className, WNDPROC proc, const char* titleUtf8, int width,
                         int height, HMENU menu, void* self);

// For WM_CTLCOLOR*: the control's text in that colour on the button face.
LRESULT OnButtonFace(WPARAM dc, COLORREF text);

// A window's or control's text.
Text WindowText(HWND hwnd);

// Brings a window back: restored when minimised, otherwise activated.
void Reactivate(HWND hwnd);

}  // namespace talvo::win
