// Window layouts given in pixels at 96 DPI, laid out at a display's DPI: a window is as large
// and its texts as tall, measured in inches, at any display scale.
#pragma once

#include <span>

namespace talvo {

inline constexpr int kBaseDpi = 96;

// pixels at 96 DPI to pixels at dpi, rounded to the nearest (halves away from zero).
int ScaleToDpi(int pixels, int dpi);

struct LayoutRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const LayoutRect&) const = default;
};

LayoutRect ScaleToDpi(const LayoutRect& rect, int dpi);

// Font heights: a positive height is the cell's height in pixels at 96 DPI; the window
// system's interface font is named by kInterfaceFont.
inline constexpr int kInterfaceFont = 0;

struct LayoutItem {
  int id;
  LayoutRect at;  // in the window's client area
  int fontHeight;
};

// The item at dpi: its place and, unless it is the interface font, its font height scaled.
LayoutItem ScaleToDpi(const LayoutItem& item, int dpi);

struct WindowLayout {
  int width, height;  // the outer size
  std::span<const LayoutItem> items;
};

// What a window does with its layout at a DPI.
class ScaledWindowView {
 public:
  virtual ~ScaledWindowView() = default;
  // The window's outer rectangle, in screen pixels.
  virtual void PlaceWindow(const LayoutRect& outer) = 0;
  // An item at its scaled place, with its font: fontHeight already scaled, or kInterfaceFont
  // for the interface font at dpi.
  virtual void PlaceItem(int id, const LayoutRect& at, int fontHeight, int dpi) = 0;
};

// The outer rectangle of a window of that layout at dpi, centred on a screen of that size.
LayoutRect CentredAt(const WindowLayout& layout, int dpi, int screenWidth, int screenHeight);

// Every item at its place for dpi.
void LayOutItems(ScaledWindowView& view, const WindowLayout& layout, int dpi);

// The window moved to a display of another scale: it takes the outer rectangle the system
// suggests (which keeps it where the user put it), or, without a usable one, its own size at
// the new DPI where it is; then its items are laid out again. A DPI that makes no sense is
// ignored (false).
bool OnDpiChanged(ScaledWindowView& view, const WindowLayout& layout, int dpi,
                  const LayoutRect& current, const LayoutRect* suggested);

}  // namespace talvo
