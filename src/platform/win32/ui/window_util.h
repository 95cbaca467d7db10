// Small pieces every window of the Windows program shares.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/text.h"
#include "ui/dpi_layout.h"

namespace talvo::win {

// Registers a window class once; the window procedure gets the object given to
// CreateWindow through lpCreateParams back as GWLP_USERDATA.
ATOM RegisterClassOnce(const char* name, WNDPROC proc);

// The system's DPI (that of the primary display at sign-in), and a window's own: from
// Windows 10 on a window has the DPI of the display it is on; before, the system's.
int SystemDpi();
int WindowDpi(HWND hwnd);
// A system metric at a DPI (Windows 10), or at the system's.
int MetricForDpi(int index, int dpi);

// The program's icon (resource 1) at a size, or the system's application icon; made once per
// size and kept for the life of the process.
HICON ProgramIcon(int size);
// The window's caption and task-bar icons for its DPI.
void SetWindowIcons(HWND hwnd, int dpi);

// A font for a layout item, made once per height and DPI and kept for the life of the process
// (user-interface thread only): the interface font (kInterfaceFont) at dpi, or a font of its
// face and regular weight whose cell is height pixels.
HFONT FontFor(int height, int dpi);

// A child control at a layout item's place and font for dpi; the item's id is its id.
HWND Control(HWND parent, const char* cls, const Text& text, DWORD style, const LayoutItem& item,
             int dpi, DWORD exStyle = 0);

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

// Registers the class once and creates a fixed-frame window of the layout's outer size for its
// DPI, centred on the primary screen, its object given to the window procedure. Nothing when it
// fails.
HWND CreateCentredWindow(const char* className, WNDPROC proc, const char* titleUtf8,
                         const WindowLayout& layout, HMENU menu, void* self);

// WM_DPICHANGED: the window, its items' places and fonts and its icons follow the new DPI.
void OnDpiChanged(HWND hwnd, const WindowLayout& layout, WPARAM wParam, LPARAM lParam);

// For WM_CTLCOLOR*: the control's text in that colour on the button face.
LRESULT OnButtonFace(WPARAM dc, COLORREF text);

// A window's or control's text.
Text WindowText(HWND hwnd);

// Brings a window back: restored when minimised, otherwise activated.
void Reactivate(HWND hwnd);

// A list box's lines, replaced, and its selection (-1: none).
void FillListBox(HWND list, const std::vector<Text>& lines, int selected);

}  // namespace talvo::win
