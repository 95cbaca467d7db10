// The program in a Wayland session (sway, headless, started by run_in_sway.sh): its windows on
// XWayland, the clipboard of native Wayland applications read through the compositor's
// data-control protocol. wlroots hands X11 clients the clipboard only while an X11 window has
// the focus, so with the quick window closed only data-control sees a native copy.
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "app_fixture.h"
#include "platform/linux/system/session.h"
#include "platform/linux/wayland/clipboard.h"
#include "support/native_paths.h"

namespace talvo {
namespace {

using namespace testing;

// A native Wayland application copies: wl-copy, which serves the text in the background.
void WlCopy(const std::string& text) {
  FILE* copy = popen("wl-copy >/dev/null 2>&1", "w");
  ASSERT_NE(copy, nullptr);
  fwrite(text.data(), 1, text.size(), copy);
  ASSERT_EQ(pclose(copy), 0);
}

// Our own data-control client offering a text with the password manager's mark; it serves
// until another copy replaces it.
void CopySecret(const std::string& text) {
  const std::string command = "'" + SiblingPath("talvo_wl_offer") + "' --secret '" + text + "' &";
  FILE* offer = popen(command.c_str(), "r");
  ASSERT_NE(offer, nullptr);
  char line[32] = {};
  ASSERT_NE(fgets(line, sizeof line, offer), nullptr);
  EXPECT_STREQ(line, "offered\n");
  pclose(offer);
}

class WaylandSession : public AppX11 {};

TEST_F(WaylandSession, RunsInAWaylandSessionWithItsWindowsOnXWayland) {
  EXPECT_TRUE(IsWaylandSession());
  EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
  EXPECT_EQ(QGuiApplication::platformName(), "xcb");
}

TEST_F(WaylandSession, DataControlSeesEveryCopyAndHonoursTheSecretMark) {
  auto clipboard = OpenWaylandClipboard();
  ASSERT_NE(clipboard, nullptr) << "sway offers wlr data-control";
  const ClipboardStamp before = clipboard->Stamp();
  WlCopy("中文 text 😀");
  EXPECT_TRUE(clipboard->WaitForChange(before.changes, 5000));
  const ClipboardStamp after = clipboard->Stamp();
  EXPECT_GE(after.lastChangeMs, MonotonicMs() - 5000);
  EXPECT_EQ(ReadWhilePumping(*clipboard), "中文 text 😀");
  CopySecret("hunter2");
  EXPECT_TRUE(clipboard->WaitForChange(after.changes, 5000));
  EXPECT_EQ(ReadWhilePumping(*clipboard), "");
  // The program's own clipboard takes the same path.
  EXPECT_EQ(ReadWhilePumping(app_->clipboard()), "");
}

TEST_F(WaylandSession, CtrlCInANativeApplicationTranslatesItsCopy) {
  QtQuickWindow& window = app_->quickWindow();
  window.close();  // no X11 window has the focus now
  ASSERT_TRUE(PumpUntil([&] { return !window.isVisible(); }, 2000));
  WlCopy("old text");
  Pump(200);
  // the application copies a moment after the key
  PressCtrlC(100, [&] { WlCopy("native copy"); });

  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
      << ResultText().toStdString();
  // Mapped and shown by the compositor afterwards.
  EXPECT_TRUE(
      PumpUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }, 5000));
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=native+copy");
  EXPECT_EQ(requests[1].body, "w=native+copy");
}

}  // namespace
}  // namespace talvo
