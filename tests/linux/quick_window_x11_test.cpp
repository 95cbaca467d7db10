// The Linux program's QuickWindow under Xvfb and a window manager: the real window, the
// X11 poller fed by XTest, the CLIPBOARD selection owned by xclip, loopback services.
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include "app_fixture.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;

class QuickWindowX11 : public AppX11 {};

TEST_F(QuickWindowX11, OpensCentredWithTheWelcomeText) {
  QtQuickWindow& window = app_->quickWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(texts::kQuickTitle));
  EXPECT_EQ(ResultText(), QString::fromUtf8(texts::kWelcome).replace("\r\n", "\n"));
  EXPECT_TRUE(window.resultBox()->isReadOnly());
  EXPECT_TRUE(window.checkBox(CheckBox::First)->isChecked());
  EXPECT_FALSE(window.checkBox(CheckBox::Second)->isChecked());
  ASSERT_TRUE(PumpUntil([&] { return window.frameGeometry().size() == QSize(523, 374); }, 3000))
      << window.frameGeometry().width() << "x" << window.frameGeometry().height();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window.frameGeometry().topLeft(),
            QPoint((screen.width() - 523) / 2, (screen.height() - 374) / 2));
  // The check boxes lie below the visible client area.
  EXPECT_GE(window.checkBox(CheckBox::First)->mapTo(&window, QPoint(0, 0)).y(), window.height());
}

TEST_F(QuickWindowX11, CtrlCTranslatesTheTextCopiedAfterTheKeyWentDown) {
  QtQuickWindow& window = app_->quickWindow();
  window.close();
  EXPECT_FALSE(window.isVisible());

  CopyElsewhere("old text");
  Pump(100);
  // the application copies a moment after the key
  PressCtrlC(100, [&] { CopyElsewhere("new text"); });

  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
      << ResultText().toStdString();
  // The popup raises the window and does not leave it on top.
  EXPECT_TRUE(PumpUntil(
      [&] {
        return window.isVisible() &&
               !window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
      },
      2000));
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=new+text");
  EXPECT_EQ(requests[1].body, "w=new+text");
}

TEST_F(QuickWindowX11, TheLaterDoorsTranslateWhenTheOldOnesAreClosed) {
  oldDoorsClosed_ = true;
  app_->quickWindow().close();
  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好，世界");
  for (int press = 0; press < 2; ++press) {
    server_.ForgetRequests();
    CopyElsewhere(press == 0 ? "first copy" : "second copy");
    Pump(100);
    app_->quickWindow().resultBox()->setPlainText("");
    PressCtrlC(50);
    EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
        << ResultText().toStdString();
    EXPECT_TRUE(PumpUntil([&] { return app_->quickWindow().isVisible(); }, 2000));
    EXPECT_EQ(DoorsKnockedAt(server_.requests()), DoorsOfPress(press)) << press;
  }
}

TEST_F(QuickWindowX11, TheJsonDoorsTranslateWhenEveryDoorBeforeThemIsClosed) {
  jsonDoorsOnly_ = true;
  app_->quickWindow().close();
  CopyElsewhere("Press <A> & go\nsecond line");
  Pump(100);
  PressCtrlC(50);
  const QString expected = QString::fromUtf8(
      "谷歌翻译\n译:Press <A> & go\n译:second line\n\n有道翻译\n译:Press <A> & go\n译:second line");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
      << ResultText().toStdString();
  std::vector<std::string> doors;
  for (const SeenRequest& r : InServiceOrder(server_.requests()))
    doors.push_back(r.target.substr(0, 22));
  EXPECT_EQ(doors, (std::vector<std::string>{"/translate_a/single?cl", "/translate_a/single?cl",
                                             "/_/TranslateWebserverU", "/v1/translateHtml",
                                             "/ajax.php?a=fy", "/dictionary/fy/batch?c"}));
}

TEST_F(QuickWindowX11, TabAndSpaceInThePopupLeaveTheModeAlone) {
  QtQuickWindow& window = app_->quickWindow();
  window.activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isActiveWindow(); }, 3000));
  for (int tabs = 1; tabs <= 3; ++tabs) {
    window.resultBox()->setFocus();
    Pump(20);
    for (int i = 0; i < tabs; ++i) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : &window, Qt::Key_Tab);
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, Qt::Key_Space);
    Pump(20);
    EXPECT_TRUE(window.checkBox(CheckBox::First)->isChecked()) << tabs << " tabs";
    EXPECT_FALSE(window.checkBox(CheckBox::Second)->isChecked()) << tabs << " tabs";
  }
}

TEST_F(QuickWindowX11, TrayDoubleClickLeavesItOnTopAndTheMenuBarExitsWithZero) {
  QtQuickWindow& window = app_->quickWindow();
  window.close();
  emit window.tray().activated(QSystemTrayIcon::Trigger);
  Pump(50);
  EXPECT_FALSE(window.isVisible());
  emit window.tray().activated(QSystemTrayIcon::DoubleClick);
  EXPECT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window.tray().toolTip(), QString::fromUtf8("翻译"));

  QMenu* menu = window.menuBar()->actions().at(0)->menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(window.menuBar()->actions().at(0)->text(), QString::fromUtf8("菜单"));
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions().at(2)->text(), QString::fromUtf8("退出"));
  EXPECT_TRUE(exits_.empty());
  menu->actions().at(2)->trigger();
  EXPECT_EQ(exits_, std::vector<int>{0});
}

TEST_F(QuickWindowX11, LargeCopiesComeInPiecesAndReadWhole) {
  // xclip hands texts of this size over piecewise (INCR); a small one in one go.
  std::string large;
  for (int i = 0; large.size() < (2u << 20); ++i) large += "line " + std::to_string(i) + " 中文\n";
  for (const std::string& text : {large, std::string("small"), large}) {
    // xclip's server takes the selection a moment after xclip itself has ended.
    const auto before = app_->clipboard().Stamp().changes;
    CopyElsewhere(text);
    EXPECT_TRUE(PumpUntil([&] { return app_->clipboard().Stamp().changes != before; }, 5000));
    const std::string got = ReadWhilePumping(app_->clipboard(), 20000);
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
  }
}

TEST_F(QuickWindowX11, SecretsOnTheClipboardReadAsNoText) {
  auto* plain = new QMimeData;
  plain->setText(QStringLiteral("中文 text"));
  QGuiApplication::clipboard()->setMimeData(plain);
  EXPECT_EQ(ReadWhilePumping(app_->clipboard()), "中文 text");
  auto* secret = new QMimeData;
  secret->setText(QStringLiteral("hunter2"));
  secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
  QGuiApplication::clipboard()->setMimeData(secret);
  EXPECT_EQ(ReadWhilePumping(app_->clipboard()), "");
}

}  // namespace
}  // namespace talvo
