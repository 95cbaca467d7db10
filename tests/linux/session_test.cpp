// Which session the program is in, and the platform its windows then use.
#include "platform/linux/system/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace talvo {
namespace {

void Set(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

TEST(Session, WindowsStayOnXWaylandUnlessTheUserChoseAPlatform) {
  const struct {
    const char *waylandDisplay, *sessionType, *chosen;
    bool wayland;
    const char* platform;  // afterwards; null: unset
  } cases[] = {
      {nullptr, nullptr, nullptr, false, nullptr},  // X11 (or unknown): left alone
      {nullptr, "x11", nullptr, false, nullptr},
      {"", "tty", nullptr, false, nullptr},
      {"wayland-0", nullptr, nullptr, true, "xcb"},
      {nullptr, "wayland", nullptr, true, "xcb"},
      {"wayland-1", "wayland", "", true, "xcb"},             // set but empty: not a choice
      {"wayland-1", "wayland", "wayland", true, "wayland"},  // the user's choice stands
      {nullptr, nullptr, "offscreen", false, "offscreen"},
  };
  for (const auto& c : cases) {
    Set("WAYLAND_DISPLAY", c.waylandDisplay);
    Set("XDG_SESSION_TYPE", c.sessionType);
    Set("QT_QPA_PLATFORM", c.chosen);
    EXPECT_EQ(IsWaylandSession(), c.wayland) << c.waylandDisplay << " " << c.sessionType;
    KeepWindowsOnXcb();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (c.platform)
      EXPECT_STREQ(platform, c.platform);
    else
      EXPECT_EQ(platform, nullptr);
  }
}

}  // namespace
}  // namespace talvo
