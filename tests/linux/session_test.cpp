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

TEST(Session, WindowsGoToXWaylandAndWithoutADisplayTheProgramSaysSo) {
  const struct {
    const char *waylandDisplay, *sessionType, *global, *own, *display;
    bool wayland;
    const char* platform;  // afterwards; null: unset
    bool refused;          // no X11 display to show the windows on
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ":0", false, nullptr, false},  // X11: left alone
      {nullptr, "x11", nullptr, nullptr, ":0", false, nullptr, false},
      {"", "tty", nullptr, nullptr, ":0", false, nullptr, false},
      {"wayland-0", nullptr, nullptr, nullptr, ":0", true, "xcb", false},
      {nullptr, "wayland", nullptr, nullptr, ":1", true, "xcb", false},
      {"wayland-1", "wayland", "", nullptr, ":0", true, "xcb", false},
      // a platform set for every Qt program (as on sway) does not move this one off XWayland
      {"wayland-1", "wayland", "wayland", nullptr, ":0", true, "xcb", false},
      // ...the program's own variable does
      {"wayland-1", "wayland", "wayland", "wayland", ":0", true, "wayland", false},
      {nullptr, nullptr, "offscreen", nullptr, nullptr, false, "offscreen", false},
      // no X11 display: said, not an abort
      {"wayland-1", "wayland", nullptr, nullptr, nullptr, true, "xcb", true},
      {"wayland-1", "wayland", "wayland", nullptr, "", true, "xcb", true},
      {nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr, true},
      {nullptr, nullptr, "xcb", nullptr, nullptr, false, "xcb", true},
  };
  const char* display = std::getenv("DISPLAY");
  const std::string testDisplay = display ? display : "";
  for (const auto& c : cases) {
    Set("WAYLAND_DISPLAY", c.waylandDisplay);
    Set("XDG_SESSION_TYPE", c.sessionType);
    Set("QT_QPA_PLATFORM", c.global);
    Set("TALVO_QPA_PLATFORM", c.own);
    Set("DISPLAY", c.display);
    const std::string name = std::string(c.waylandDisplay ? c.waylandDisplay : "-") + " " +
                             (c.sessionType ? c.sessionType : "-") + " " +
                             (c.global ? c.global : "-") + " " + (c.display ? c.display : "-");
    EXPECT_EQ(IsWaylandSession(), c.wayland) << name;
    EXPECT_EQ(!KeepWindowsOnXcb().empty(), c.refused) << name;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (c.platform)
      EXPECT_STREQ(platform, c.platform) << name;
    else
      EXPECT_EQ(platform, nullptr) << name;
  }
  unsetenv("TALVO_QPA_PLATFORM");
  unsetenv("QT_QPA_PLATFORM");
  Set("DISPLAY", display ? testDisplay.c_str() : nullptr);
}

}  // namespace
}  // namespace talvo
