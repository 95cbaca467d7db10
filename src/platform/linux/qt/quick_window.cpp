#include "platform/linux/qt/quick_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QWindow>
#include <algorithm>

#include "platform/linux/qt/ui_thread.h"
#include "platform/linux/qt/window_util.h"
#include "ui/landing_text.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr int kWidth = 523, kHeight = 374;

}  // namespace

QtQuickWindow::QtQuickWindow() : QMainWindow(nullptr, qt::FixedFrameFlags()) {
  setWindowTitle(qt::FromLiteral(texts::kQuickTitle));
  setWindowIcon(qt::ProgramIcon());
  FillMenu(menuBar()->addMenu(qt::FromLiteral(texts::kMenuTitle)));
  // Puts the translation shown into the word book: a command of the menu bar, so that the
  // result box keeps its size, and the popup takes no focus from the copying application
  // until it is used.
  bookAction_ = menuBar()->addAction(qt::FromLiteral(texts::kAddToBook));
  bookAction_->setEnabled(false);
  connect(bookAction_, &QAction::triggered, this, [this] { logic_->OnAddToBook(); });

  auto* client = new QWidget(this);
  setCentralWidget(client);
  resultBox_ = new QPlainTextEdit(client);
  resultBox_->setGeometry(8, 8, 504, 304);
  resultBox_->setReadOnly(true);  // still selectable and copyable
  resultBox_->setFrameShape(QFrame::NoFrame);
  resultBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  qt::StyleTextBox(resultBox_);

  // Below the visible client area: the hotkey mode's store, changed through the settings.
  first_ = new QCheckBox(qt::FromLiteral(texts::kCheckBox), client);
  first_->setGeometry(56, 336, 80, 24);
  second_ = new QCheckBox(qt::FromLiteral(texts::kCheckBox), client);
  second_->setGeometry(152, 336, 80, 24);
  // Only the settings window changes the mode: out of sight, the boxes take no focus, so
  // Tab and Space in the popup cannot change them.
  first_->setFocusPolicy(Qt::NoFocus);
  second_->setFocusPolicy(Qt::NoFocus);

  tray_.setIcon(qt::ProgramIcon());
  connect(&tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    switch (why) {
      case QSystemTrayIcon::Trigger:
        logic_->OnTrayNotify(kTrayClick);
        break;
      case QSystemTrayIcon::DoubleClick:
        logic_->OnTrayNotify(kTrayDoubleClick);
        break;
      case QSystemTrayIcon::Context:
        logic_->OnTrayNotify(kTrayMenu);
        break;
      default:
        break;
    }
  });
}

void QtQuickWindow::FillMenu(QMenu* menu) {
  const std::pair<const char*, MenuItem> items[] = {{texts::kMenuSettings, MenuItem::Settings},
                                                    {texts::kMenuTranslator, MenuItem::Translator},
                                                    {texts::kMenuEngines, MenuItem::Engines},
                                                    {texts::kMenuHistory, MenuItem::History},
                                                    {texts::kMenuExit, MenuItem::Exit}};
  for (const auto& [text, item] : items) {
    connect(menu->addAction(qt::FromLiteral(text)), &QAction::triggered, this,
            [this, item = item] { logic_->OnMenu(item); });
  }
}

void QtQuickWindow::Create(QuickWindow& logic) {
  logic_ = &logic;
  logic.OnCreate();
  qt::ShowCentred(this, kWidth, kHeight);
}

void QtQuickWindow::SetResultText(const Text& text) {
  const QString shown = qt::ForBox(text);
  OnThreadOf(this, [&] { resultBox_->setPlainText(shown); });
}

void QtQuickWindow::UpdateResultText(const Text& text) {
  const QString shown = qt::ForBox(text);
  OnThreadOf(this, [&] {
    const QString before = resultBox_->toPlainText();
    const QTextCursor cursor = resultBox_->textCursor();
    QScrollBar* vertical = resultBox_->verticalScrollBar();
    QScrollBar* horizontal = resultBox_->horizontalScrollBar();
    const int top = vertical->value(), left = horizontal->value();
    const auto moved = [&](int at) {
      const auto utf16 = [](const QString& text) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
      };
      return static_cast<int>(
          MovedPlace(utf16(before), utf16(shown), static_cast<std::size_t>(std::max(at, 0))));
    };
    const int anchor = moved(cursor.anchor()), position = moved(cursor.position());
    resultBox_->setPlainText(shown);
    QTextCursor after = resultBox_->textCursor();
    after.setPosition(anchor);
    after.setPosition(position, QTextCursor::KeepAnchor);
    resultBox_->setTextCursor(after);
    vertical->setValue(top);
    horizontal->setValue(left);
  });
}

void QtQuickWindow::SetBookButton(const Text& caption, bool enabled) {
  const QString text = qt::Q(caption);
  OnThreadOf(this, [&] {
    bookAction_->setText(text);
    bookAction_->setEnabled(enabled);
  });
}

bool QtQuickWindow::IsChecked(CheckBox box) {
  return OnThreadOf(this, [&] { return checkBox(box)->isChecked(); });
}

void QtQuickWindow::SetChecked(CheckBox box, bool checked) {
  OnThreadOf(this, [&] { checkBox(box)->setChecked(checked); });
}

void QtQuickWindow::Show() {
  OnThreadOf(this, [this] {
    show();
    qt::Reactivate(this);  // restores a minimised window, or the popup would stay unseen
  });
}

void QtQuickWindow::ShowWithoutActivating() {
  OnThreadOf(this, [this] {
    // Mapped with a user time of 0: the window manager leaves the focus where it is. (Qt's
    // X11 window reads the property; the widget attribute alone does not reach a window that
    // exists already.)
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (QWindow* native = windowHandle()) native->setProperty("_q_showWithoutActivating", true);
    if (isMinimized()) {
      // Restoring a minimised window activates it in window managers: withdrawn and mapped
      // anew instead, it comes up as a new window with that user time.
      hide();
      setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow* native = windowHandle()) native->setProperty("_q_showWithoutActivating", false);
  });
}

bool QtQuickWindow::ProgramHasFocus() {
  // A window hidden while it had the focus can stay Qt's focus window: only a shown one counts.
  return OnThreadOf(this, [] {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus->isVisible();
  });
}

void QtQuickWindow::Hide() {
  OnThreadOf(this, [this] { hide(); });
}

void QtQuickWindow::SetTopmost(bool topmost) {
  OnThreadOf(this, [this, topmost] {
    qt::SetStaysOnTop(this, topmost);
    if (topmost) raise();
  });
}

void QtQuickWindow::AddTrayIcon(const Text& tip) {
  tray_.setToolTip(qt::Q(tip));
  tray_.show();
}

void QtQuickWindow::RemoveTrayIcon() {
  tray_.hide();
}

ScreenPoint QtQuickWindow::CursorPosition() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void QtQuickWindow::PopUpTrayMenu(int right, int top) {
  if (isVisible()) activateWindow();
  QMenu menu;
  FillMenu(&menu);
  const QSize size = menu.sizeHint();
  menu.exec(QPoint(right - size.width(), top));
}

void QtQuickWindow::closeEvent(QCloseEvent* event) {
  if (logic_->OnCloseRequest()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace talvo
