// The Linux program's QuickWindow under Xvfb and a window manager: the real window, the
// X11 poller fed by XTest, the CLIPBOARD selection owned by xclip, loopback services.
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include "app_fixture.h"
#include "support/x_tray.h"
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

// A desktop's tray that starts after the program, or starts again (a panel that crashed or
// was updated): the icon docks in the new one each time.
TEST_F(QuickWindowX11, TheTrayIconDocksInATrayThatStartsAgain) {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
    GTEST_SKIP() << "a session bus may offer a status notifier host instead";
  const auto tray = XTray::Start();
  if (!tray) GTEST_SKIP() << "another tray holds the selection";
  ASSERT_TRUE(PumpUntil([&] { return tray->DockRequests() == 1; }, 5000));
  tray->End();
  Pump(500);
  ASSERT_TRUE(tray->Announce());
  ASSERT_TRUE(PumpUntil([&] { return tray->DockRequests() == 2; }, 5000));
  Pump(200);
  EXPECT_EQ(tray->DockRequests(), 2);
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

// The popup shows over the application the user copied in and leaves it the keyboard focus,
// whether the window was hidden, shown or minimised.
TEST_F(QuickWindowX11, ThePopupLeavesTheFocusWhereTheUserIsTyping) {
  QtQuickWindow& window = app_->quickWindow();
  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
  for (const char* before : {"hidden", "shown", "minimised"}) {
    if (std::string(before) == "hidden") window.close();
    if (std::string(before) == "minimised") window.showMinimized();
    Pump(200);
    window.resultBox()->setPlainText("");
    PressCtrlC(50, [&] { CopyElsewhere(std::string("copied with the window ") + before); });
    EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000)) << before;
    EXPECT_TRUE(PumpUntil([&] { return window.isVisible() && !window.isMinimized(); }, 2000))
        << before;
    Pump(300);  // the window manager has done what it does on a map
    EXPECT_TRUE(other_->HasFocus()) << "the popup took the focus; the window was " << before;
  }
}

// Ctrl+C that copies nothing (a terminal's interrupt) and a copy with no text (an image)
// send nothing and show nothing.
TEST_F(QuickWindowX11, NoCopyOrNoTextSendsNothingAndShowsNothing) {
  app_->quickWindow().close();
  const struct {
    const char* name;
    std::function<void()> copy;
  } cases[] = {
      {"nothing copied", [] {}},
      {"an image copied",
       [] {
         FILE* xclip = popen("xclip -selection clipboard -t image/png -i >/dev/null 2>&1", "w");
         ASSERT_NE(xclip, nullptr);
         const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
         fwrite(png, 1, sizeof png, xclip);
         pclose(xclip);
       }},
  };
  for (const auto& c : cases) {
    server_.ForgetRequests();
    PressCtrlC(50, c.copy);
    Pump(1200);  // past the wait for a copy, and what a translation would take here
    EXPECT_TRUE(server_.requests().empty()) << c.name;
    EXPECT_FALSE(app_->quickWindow().isVisible()) << c.name;
  }
}

// Selecting the translation in the popup and pressing Ctrl+C copies it, as the user asked,
// and translates nothing.
TEST_F(QuickWindowX11, CopyingOutOfThePopupTranslatesNothing) {
  QtQuickWindow& window = app_->quickWindow();
  window.resultBox()->setPlainText(QString::fromUtf8("谷歌翻译\n你好世界"));
  ASSERT_TRUE(TakeFocus(window));
  window.resultBox()->setFocus();
  QTextCursor cursor = window.resultBox()->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
  window.resultBox()->setTextCursor(cursor);
  server_.ForgetRequests();
  PressCtrlCHere(50);
  Pump(1200);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_EQ(ReadWhilePumping(app_->clipboard()), "你好世界");
  EXPECT_EQ(ResultText(), QString::fromUtf8("谷歌翻译\n你好世界"));
}

TEST_F(QuickWindowX11, TheLaterDoorsTranslateWhenTheOldOnesAreClosed) {
  oldDoorsClosed_ = true;
  app_->quickWindow().close();
  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好，世界");
  for (int press = 0; press < 2; ++press) {
    server_.ForgetRequests();
    app_->quickWindow().resultBox()->setPlainText("");
    PressCtrlC(50, [&] { CopyElsewhere(press == 0 ? "first copy" : "second copy"); });
    EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
        << ResultText().toStdString();
    EXPECT_TRUE(PumpUntil([&] { return app_->quickWindow().isVisible(); }, 2000));
    EXPECT_EQ(DoorsKnockedAt(server_.requests()), DoorsOfPress(press)) << press;
  }
}

TEST_F(QuickWindowX11, TheJsonDoorsTranslateWhenEveryDoorBeforeThemIsClosed) {
  jsonDoorsOnly_ = true;
  app_->quickWindow().close();
  PressCtrlC(50, [&] { CopyElsewhere("Press <A> & go\nsecond line"); });
  const QString expected = QString::fromUtf8(
      "谷歌翻译\n译:Press <A> & go\n译:second line\n\n有道翻译\n译:Press <A> & go\n译:second line");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
      << ResultText().toStdString();
  std::vector<std::string> doors;
  for (const SeenRequest& r : InServiceOrder(server_.requests()))
    doors.push_back(r.target.substr(0, 22));
  // The original door, at and dict-chrome-ex refused, batchexecute and clients5 too.
  EXPECT_EQ(doors, (std::vector<std::string>{"/translate_a/single?cl", "/translate_a/single?cl",
                                             "/translate_a/single?cl", "/_/TranslateWebserverU",
                                             "/translate_a/t?client=", "/v1/translateHtml",
                                             "/ajax.php?a=fy", "/dictionary/fy/batch?c"}));
}

// Google's newer doors in the popup: at alone open (its object answer), then clients5 alone
// (one element per line, each with its language); iciba through its batch door.
TEST_F(QuickWindowX11, TheNewGoogleDoorsTranslateInThePopup) {
  using Fake = testing::LineDoorsFake;
  jsonDoorsOnly_ = true;
  jsonDoors_.pagesOpen = false;
  app_->quickWindow().close();
  const struct {
    Fake::AtForm at;
    Fake::Clients5Form clients5;
    const char* google;  // Google's section
  } cases[] = {
      {Fake::AtForm::Object, Fake::Clients5Form::Closed, "译:Press <A> & go\nsecond line"},
      {Fake::AtForm::Closed, Fake::Clients5Form::WithLanguage, "译:Press <A> & go\n译:second line"},
  };
  for (const auto& c : cases) {
    jsonDoors_.atForm = c.at;
    jsonDoors_.clients5Form = c.clients5;
    app_->quickWindow().resultBox()->setPlainText("");
    PressCtrlC(50, [&] { CopyElsewhere("Press <A> & go\nsecond line"); });
    const QString expected = QString::fromUtf8(std::string("谷歌翻译\n") + c.google +
                                               "\n\n有道翻译\n译:Press <A> & go\n译:second line");
    EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
        << ResultText().toStdString();
  }
}

// A PDF viewer's copy: one line per printed line, no blank line before the example.
constexpr char kPdfCopy[] =
    "Reflowing text copied from a PDF viewer joins the lines of one paragraph, so that the "
    "services\n"
    "see whole sentences instead of the pieces a line break leaves. The lines of a list item "
    "join\n"
    "into it, and a line of code stays on its own.\n"
    "Example:\n"
    "talvo-cli --units --reflow < page.txt\n";
constexpr char kPdfParagraph[] =
    "Reflowing text copied from a PDF viewer joins the lines of one paragraph, so that the "
    "services see whole sentences instead of the pieces a line break leaves. The lines of a "
    "list item join into it, and a line of code stays on its own.";

TEST_F(QuickWindowX11, APdfCopyReachesTheServicesAsParagraphsAndComesBackInItsShape) {
  jsonDoorsOnly_ = true;
  app_->quickWindow().close();
  PressCtrlC(50, [&] { CopyElsewhere(kPdfCopy); });
  const std::string units = std::string("译:") + kPdfParagraph +
                            "\n译:Example:\n译:talvo-cli --units --reflow < page.txt\n";
  const QString expected = QString::fromUtf8("谷歌翻译\n" + units + "\n\n有道翻译\n" + units);
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
      << ResultText().toStdString();
  // The text doors got the paragraph whole too (the copy's own line end at the end stays).
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_FALSE(requests.empty());
  const SeenRequest& first = requests.front();
  EXPECT_EQ(FormField(first.method == "GET" ? first.target : "?" + first.body, "q"),
            std::string(kPdfParagraph) + "\nExample:\ntalvo-cli --units --reflow < page.txt\n");
}

// A slow Google does not hold back iciba's result; its own lands in the window later without
// showing it again once the user has hidden it.
TEST_F(QuickWindowX11, ASlowServiceDoesNotHoldBackTheOthersResult) {
  googleDelayMs_ = 6000;
  app_->quickWindow().close();
  PressCtrlC(50, [&] { CopyElsewhere("slow google"); });
  const QString first = QString::fromUtf8("谷歌翻译\n（翻译中…）\n\n有道翻译\n你好");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == first; }, 5000)) << ResultText().toStdString();
  EXPECT_TRUE(PumpUntil([&] { return app_->quickWindow().isVisible(); }, 2000));
  // The user selects iciba's line, to copy it, and hides the window before Google answers.
  QPlainTextEdit* box = app_->quickWindow().resultBox();
  QTextCursor selection = box->textCursor();
  selection.setPosition(static_cast<int>(first.size()) - 2);
  selection.setPosition(static_cast<int>(first.size()), QTextCursor::KeepAnchor);
  box->setTextCursor(selection);
  app_->quickWindow().hide();
  const QString both = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == both; }, 15000)) << ResultText().toStdString();
  EXPECT_EQ(box->textCursor().selectedText(), QString::fromUtf8("你好"));
  Pump(300);
  EXPECT_FALSE(app_->quickWindow().isVisible());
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
  ASSERT_EQ(menu->actions().size(), 5);
  EXPECT_EQ(menu->actions().at(2)->text(), QString::fromUtf8("翻译引擎"));
  EXPECT_EQ(menu->actions().at(3)->text(), QString::fromUtf8("历史记录"));
  EXPECT_EQ(menu->actions().at(4)->text(), QString::fromUtf8("退出"));
  EXPECT_TRUE(exits_.empty());
  menu->actions().at(4)->trigger();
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
