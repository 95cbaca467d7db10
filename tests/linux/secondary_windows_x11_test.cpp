// The translator and settings windows of the Linux program under Xvfb, opened from
// QuickWindow's menu, against loopback services.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app_fixture.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;

class SecondaryWindowsX11 : public AppX11 {
 protected:
  bool HotkeysActive() {
    return hotkeys_->table().at(1).id == 1000001 && hotkeys_->table().at(2).id == 1000002;
  }
};

// A click of 翻译, then the events until the result is in and the button is back (the engine
// runs on a thread of its own), or the window is closed.
void Translate(QtTranslatorWindow& window) {
  window.button()->click();
  EXPECT_TRUE(PumpUntil(
      [&] {
        return !window.isVisible() || (window.button()->isEnabled() &&
                                       window.button()->text() == QString::fromUtf8("翻译"));
      },
      30000));
}

TEST_F(SecondaryWindowsX11, TranslatorTranslatesWithTheChosenEngineAndHotkeysReturnAfter) {
  Menu(1);  // 翻译器
  QtTranslatorWindow& window = app_->translatorWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(texts::kTranslatorTitle));
  EXPECT_FALSE(HotkeysActive());
  EXPECT_TRUE(PumpUntil([&] { return window.frameGeometry().size() == QSize(591, 462); }, 3000));

  window.input()->setPlainText(QStringLiteral("hello"));
  Translate(window);
  EXPECT_EQ(window.result()->toPlainText(), QString::fromUtf8("谷歌结果"));
  EXPECT_EQ(window.button()->text(), QString::fromUtf8("翻译"));
  EXPECT_TRUE(window.button()->isEnabled());
  window.engines()->setCurrentIndex(1);
  Translate(window);
  EXPECT_EQ(window.result()->toPlainText(), QString::fromUtf8("你好"));
  const auto requests = InServiceOrder(server_.requests());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=hello");
  EXPECT_EQ(requests[1].body, "w=hello");

  // The blue label's double-click asks for the four sites.
  window.input()->setPlainText(QStringLiteral("AT&T #1?"));
  QTest::mouseDClick(window.webSites(), Qt::LeftButton);
  ASSERT_EQ(urls_.size(), 4u);
  EXPECT_EQ(urls_[0],
            "https://translate.google.com/#view=home&op=translate&sl=auto&tl=zh-CN&text="
            "AT%26T%20%231%3F");
  EXPECT_EQ(urls_[3], "https://www.iciba.com/AT%26T%20%231%3F");

  // A second open brings back the same window; closing turns the hotkeys on again.
  Menu(1);
  EXPECT_EQ(window.input()->toPlainText(), QStringLiteral("AT&T #1?"));
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(HotkeysActive());
  PressCtrlC(60, [&] { CopyElsewhere("hello"); });
  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == expected; }, 10000))
      << ResultText().toStdString();

  // The next open starts afresh.
  Menu(1);
  EXPECT_TRUE(window.input()->toPlainText().isEmpty());
  EXPECT_EQ(window.engines()->currentIndex(), 0);
  window.close();
}

TEST_F(SecondaryWindowsX11, EmptyResultShowsTheFailureNotice) {
  silent_ = true;
  Menu(1);
  QtTranslatorWindow& window = app_->translatorWindow();
  window.input()->setPlainText(QStringLiteral("hello"));
  Translate(window);
  // The service answered, with nothing: the notice, and on the next line why.
  EXPECT_EQ(window.result()->toPlainText(), QString::fromUtf8(texts::kTranslationFailed) + "\n" +
                                                QString::fromUtf8(texts::kRefused));
  window.close();
}

TEST_F(SecondaryWindowsX11, ClosingDuringTheWaitEndsTheTranslationQuietly) {
  Menu(1);
  QtTranslatorWindow& window = app_->translatorWindow();
  window.input()->setPlainText(QStringLiteral("hello"));
  QTimer::singleShot(100, &window, [&] { window.close(); });  // while the engine runs or after
  Translate(window);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(HotkeysActive());
  Menu(1);
  EXPECT_TRUE(window.button()->isEnabled());
  EXPECT_EQ(window.button()->text(), QString::fromUtf8("翻译"));
  window.close();
}

// Records the button's caption and state at each paint, with the time since the click.
class PaintSpy final : public QObject {
 public:
  explicit PaintSpy(QPushButton* button) : button_(button) {
    button->installEventFilter(this);
    clock_.start();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      paints.push_back({button_->text(), button_->isEnabled(), clock_.elapsed()});
    return false;
  }
  struct Paint {
    QString caption;
    bool enabled;
    qint64 ms;
  };
  std::vector<Paint> paints;

 private:
  QPushButton* button_;
  QElapsedTimer clock_;
};

TEST_F(SecondaryWindowsX11, TheBusyCaptionIsShownWhileTheEngineRuns) {
  Menu(1);  // 翻译器
  QtTranslatorWindow& window = app_->translatorWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  Pump(200);
  window.input()->setPlainText(QStringLiteral("hello"));
  answerDelayMs_ = 1500;
  PaintSpy spy(window.button());
  Translate(window);
  answerDelayMs_ = 0;
  // Painted busy and disabled before the answer came, not only afterwards.
  const auto busy = std::find_if(spy.paints.begin(), spy.paints.end(), [](const auto& p) {
    return p.caption == QString::fromUtf8("正在翻译中") && !p.enabled;
  });
  ASSERT_NE(busy, spy.paints.end());
  EXPECT_LT(busy->ms, 1000);
  EXPECT_EQ(window.result()->toPlainText(), QString::fromUtf8("谷歌结果"));
  window.close();
}

TEST_F(SecondaryWindowsX11, AssistiveTechnologyTogglesRunTheClickStep) {
  Menu(0);  // 设置
  QtSettingsWindow& window = app_->settingsWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  QtQuickWindow& quick = app_->quickWindow();
  const auto pair = [](auto& w) {
    return std::pair(w.checkBox(CheckBox::First)->isChecked(),
                     w.checkBox(CheckBox::Second)->isChecked());
  };
  const auto toggle = [](QCheckBox* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  };
  toggle(window.checkBox(CheckBox::Second));
  EXPECT_EQ(pair(window), std::pair(false, true));
  EXPECT_EQ(pair(quick), std::pair(false, true));
  toggle(window.checkBox(CheckBox::Second));
  EXPECT_EQ(pair(window), std::pair(false, false));
  EXPECT_EQ(pair(quick), std::pair(false, false));
  toggle(window.checkBox(CheckBox::First));
  EXPECT_EQ(pair(quick), std::pair(true, false));
  window.close();
}

// The keyboard alone: Tab and Shift+Tab go from control to control without typing a tab, the
// web-site label opens the sites on Enter, Ctrl+Enter translates, Esc closes; the settings'
// boxes carry their captions as names and Esc closes that window too.
TEST_F(SecondaryWindowsX11, TheWindowsWorkFromTheKeyboard) {
  Menu(1);  // 翻译器
  QtTranslatorWindow& window = app_->translatorWindow();
  window.activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == window.input(); }, 3000));
  QTest::keyClicks(window.input(), QStringLiteral("hello"));
  const auto tab = [](bool back = false) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    back ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
  };
  EXPECT_EQ(tab(), window.engines());
  EXPECT_EQ(tab(), window.button());
  EXPECT_EQ(tab(), window.webSites());
  EXPECT_EQ(tab(), window.result());
  EXPECT_EQ(tab(true), window.webSites());
  EXPECT_EQ(window.input()->toPlainText(), QStringLiteral("hello"));  // no tab typed
  QTest::keyClick(window.webSites(), Qt::Key_Return);
  EXPECT_EQ(urls_.size(), 4u);

  window.input()->setFocus();
  QTest::keyClick(window.input(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(PumpUntil(
      [&] { return window.result()->toPlainText() == QString::fromUtf8("谷歌结果"); }, 10000));
  EXPECT_EQ(window.input()->toPlainText(), QStringLiteral("hello"));  // no line break typed
  ASSERT_TRUE(PumpUntil([&] { return window.button()->isEnabled(); }, 5000));
  QTest::keyClick(window.input(), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(HotkeysActive());

  Menu(0);  // 设置
  QtSettingsWindow& settings = app_->settingsWindow();
  ASSERT_TRUE(PumpUntil([&] { return settings.isVisible(); }, 2000));
  EXPECT_EQ(settings.checkBox(CheckBox::First)->accessibleName(),
            QString::fromUtf8(texts::kImmediateMode));
  EXPECT_EQ(settings.checkBox(CheckBox::Second)->accessibleName(),
            QString::fromUtf8(texts::kSecondCMode));
  settings.activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return settings.isActiveWindow(); }, 3000));
  QTest::keyClick(&settings, Qt::Key_Escape);
  EXPECT_FALSE(settings.isVisible());
}

// Every text is whole in its box, as on Windows: a wrapped label's lines fit its height, and
// the settings' captions fit on one line.
TEST_F(SecondaryWindowsX11, TextsFitTheirBoxes) {
  Menu(0);  // 设置
  Menu(1);  // 翻译器
  for (QWidget* window : {static_cast<QWidget*>(&app_->settingsWindow()),
                          static_cast<QWidget*>(&app_->translatorWindow())}) {
    ASSERT_TRUE(PumpUntil([&] { return window->isVisible(); }, 2000));
    for (QLabel* label : window->findChildren<QLabel*>()) {
      const QString text = label->text();
      if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text.toStdString();
      } else {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width())
            << text.toStdString();
      }
      if (window == &app_->settingsWindow() && text.startsWith(QStringLiteral("CTRL"))) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width())
            << "one line: " << text.toStdString();
      }
    }
    window->close();
  }
}

TEST_F(SecondaryWindowsX11, SettingsChangeQuickWindowsPair) {
  Menu(0);  // 设置
  QtSettingsWindow& window = app_->settingsWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(texts::kSettingsTitle));
  QtQuickWindow& quick = app_->quickWindow();
  const auto pair = [](auto& w) {
    return std::pair(w.checkBox(CheckBox::First)->isChecked(),
                     w.checkBox(CheckBox::Second)->isChecked());
  };
  EXPECT_EQ(pair(window), std::pair(true, false));

  window.checkBox(CheckBox::Second)->click();
  EXPECT_EQ(pair(window), std::pair(false, true));
  EXPECT_EQ(pair(quick), std::pair(false, true));
  window.checkBox(CheckBox::Second)->click();
  EXPECT_EQ(pair(quick), std::pair(false, false));
  window.checkBox(CheckBox::First)->click();
  EXPECT_EQ(pair(window), std::pair(true, false));
  EXPECT_EQ(pair(quick), std::pair(true, false));

  window.close();
  quick.checkBox(CheckBox::First)->setChecked(false);
  quick.checkBox(CheckBox::Second)->setChecked(true);
  Menu(0);
  EXPECT_EQ(pair(window), std::pair(false, true));
  window.close();
}

}  // namespace
}  // namespace talvo
