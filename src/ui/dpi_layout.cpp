#include "ui/dpi_layout.h"

#include <cstdint>

namespace talvo {

int ScaleToDpi(int pixels, int dpi) {
  const std::int64_t product = static_cast<std::int64_t>(pixels) * dpi;
  const std::int64_t half = kBaseDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi
                                       : -((-product + half) / kBaseDpi));
}

LayoutRect ScaleToDpi(const LayoutRect& rect, int dpi) {
  return {ScaleToDpi(rect.x, dpi), ScaleToDpi(rect.y, dpi), ScaleToDpi(rect.width, dpi),
          ScaleToDpi(rect.height, dpi)};
}

LayoutItem ScaleToDpi(const LayoutItem& item, int dpi) {
  const int font =
      item.fontHeight == kInterfaceFont ? kInterfaceFont : ScaleToDpi(item.fontHeight, dpi);
  return {item.id, ScaleToDpi(item.at, dpi), font};
}

LayoutRect CentredAt(const WindowLayout& layout, int dpi, int screenWidth, int screenHeight) {
  const int width = ScaleToDpi(layout.width, dpi);
  const int height = ScaleToDpi(layout.height, dpi);
  return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

void LayOutItems(ScaledWindowView& view, const WindowLayout& layout, int dpi) {
  for (const LayoutItem& item : layout.items) {
    const LayoutItem scaled = ScaleToDpi(item, dpi);
    view.PlaceItem(scaled.id, scaled.at, scaled.fontHeight, dpi);
  }
}

bool OnDpiChanged(ScaledWindowView& view, const WindowLayout& layout, int dpi,
                  const LayoutRect& current, const LayoutRect* suggested) {
  // Windows knows scales from 100 % to 500 %; anything far outside is no DPI.
  if (dpi < 24 || dpi > 2400) return false;
  if (suggested && suggested->width > 0 && suggested->height > 0) {
    view.PlaceWindow(*suggested);
  } else {
    view.PlaceWindow(
        {current.x, current.y, ScaleToDpi(layout.width, dpi), ScaleToDpi(layout.height, dpi)});
  }
  LayOutItems(view, layout, dpi);
  return true;
}

}  // namespace talvo
