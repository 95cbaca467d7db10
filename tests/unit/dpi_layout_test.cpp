// Layouts in 96-DPI pixels laid out at a display's DPI, and the window's answer to a change of
// display scale, on a fake window.
#include "ui/dpi_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace talvo {
namespace {

struct Placed {
  int id;
  LayoutRect at;
  int font, dpi;
  bool operator==(const Placed&) const = default;
};

struct FakeScaledWindow : ScaledWindowView {
  std::optional<LayoutRect> outer;
  std::vector<Placed> items;
  void PlaceWindow(const LayoutRect& rect) override { outer = rect; }
  void PlaceItem(int id, const LayoutRect& at, int fontHeight, int dpi) override {
    items.push_back({id, at, fontHeight, dpi});
  }
};

constexpr LayoutItem kItems[] = {{7, {8, 8, 504, 304}, 19}, {9, {56, 336, 80, 24}, kInterfaceFont}};
constexpr WindowLayout kLayout{523, 374, kItems};

TEST(DpiLayout, ScalesToTheNearestPixel) {
  const struct {
    int pixels, dpi, expected;
  } cases[] = {
      {523, 96, 523},   {523, 144, 785},                   // 784.5: halves go up
      {374, 144, 561},  {19, 120, 24},                     // 23.75
      {1, 144, 2},      {0, 192, 0},     {-11, 144, -17},  // font heights may be negative
      {523, 192, 1046}, {8, 72, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleToDpi(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
}

TEST(DpiLayout, CentredAtTheDisplaysScale) {
  EXPECT_EQ(CentredAt(kLayout, 96, 1280, 1024), (LayoutRect{378, 325, 523, 374}));
  EXPECT_EQ(CentredAt(kLayout, 144, 1920, 1080), (LayoutRect{567, 259, 785, 561}));
}

TEST(DpiLayout, ADpiChangeTakesTheSuggestedPlaceAndScalesEveryItem) {
  FakeScaledWindow window;
  const LayoutRect suggested{100, 50, 785, 561};
  ASSERT_TRUE(OnDpiChanged(window, kLayout, 144, {378, 325, 523, 374}, &suggested));
  EXPECT_EQ(window.outer, suggested);
  const std::vector<Placed> expected{{7, {12, 12, 756, 456}, 29, 144},
                                     {9, {84, 504, 120, 36}, kInterfaceFont, 144}};
  EXPECT_EQ(window.items, expected);
}

TEST(DpiLayout, WithoutAUsableSuggestionTheWindowKeepsItsPlace) {
  const LayoutRect empty{1, 2, 0, 0};
  for (const LayoutRect* suggested : {static_cast<const LayoutRect*>(nullptr), &empty}) {
    FakeScaledWindow window;
    ASSERT_TRUE(OnDpiChanged(window, kLayout, 192, {10, 20, 523, 374}, suggested));
    EXPECT_EQ(window.outer, (LayoutRect{10, 20, 1046, 748}));
    EXPECT_EQ(window.items.size(), 2u);
  }
}

TEST(DpiLayout, ANonsenseDpiChangesNothing) {
  for (const int dpi : {0, -96, 23, 65535}) {
    FakeScaledWindow window;
    const LayoutRect suggested{0, 0, 100, 100};
    EXPECT_FALSE(OnDpiChanged(window, kLayout, dpi, {0, 0, 523, 374}, &suggested)) << dpi;
    EXPECT_FALSE(window.outer);
    EXPECT_TRUE(window.items.empty());
  }
}

TEST(DpiLayout, At96DpiEverythingIsAsGiven) {
  FakeScaledWindow window;
  LayOutItems(window, kLayout, 96);
  const std::vector<Placed> expected{{7, kItems[0].at, 19, 96},
                                     {9, kItems[1].at, kInterfaceFont, 96}};
  EXPECT_EQ(window.items, expected);
}

}  // namespace
}  // namespace talvo
