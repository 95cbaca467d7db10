#include "platform/linux/qt/translator_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QShortcut>
#include <QUrl>

#include "platform/linux/qt/focus_labels.h"
#include "platform/linux/qt/window_util.h"
#include "platform/threads.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr int kWidth = 591, kHeight = 462;

QPlainTextEdit* TextBox(QWidget* parent, int x, int y) {
  auto* box = new QPlainTextEdit(parent);
  box->setGeometry(x, y, 568, 176);
  box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  qt::StyleTextBox(box);
  return box;
}

}  // namespace

void QtTranslatorWindow::SetEngineNames(const std::vector<Text>& names) {
  engines_->clear();
  for (const Text& name : names) engines_->addItem(qt::Q(name));
  engines_->setCurrentIndex(0);
}

void DesktopOpenUrl(const Text& url) {
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url)));
}

QtTranslatorWindow::QtTranslatorWindow(Hotkeys& hotkeys, ClipboardFlow& flow,
                                       std::function<std::vector<FlowSection>()> engines,
                                       UrlOpener openUrl)
    : QWidget(nullptr, qt::FixedFrameFlags()),
      logic_(*this, hotkeys, flow, std::move(engines), &SystemThreads()),
      openUrl_(openUrl ? std::move(openUrl) : DesktopOpenUrl) {
  setWindowTitle(qt::FromLiteral(texts::kTranslatorTitle));
  setWindowIcon(qt::ProgramIcon());
  input_ = TextBox(this, 8, 8);
  qt::WrappingLabel(this, texts::kTranslatorHint, QRect(8, 190, 432, 50), 16, Qt::AlignTop);
  engines_ = new QComboBox(this);
  engines_->setGeometry(464, 187, 104, 20);
  button_ = new QPushButton(qt::FromLiteral(texts::kTranslateButton), this);
  button_->setGeometry(464, 211, 104, 40);
  connect(button_, &QPushButton::clicked, this, [this] { logic_.OnTranslate(); });
  webSites_ = new qt::LinkLabel(this, [this] { logic_.OnOpenWebSites(); });
  webSites_->setText(qt::FromLiteral(texts::kWebSitesLabel));
  webSites_->setGeometry(224, 229, 224, 24);
  // The Windows interface font's 13-pixel line, with which the text fits its box.
  webSites_->setFont(qt::PixelFont(13));
  webSites_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  webSites_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
  result_ = TextBox(this, 0, 256);

  // The keyboard: Tab and Shift+Tab go from control to control (not into the text), the
  // web-site label is one of them and opens the sites on Enter or Space, Ctrl+Enter in the
  // input translates, Esc closes the window as its close button does.
  input_->setTabChangesFocus(true);
  result_->setTabChangesFocus(true);
  setTabOrder(input_, engines_);
  setTabOrder(engines_, button_);
  setTabOrder(button_, webSites_);
  setTabOrder(webSites_, result_);
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* translate = new QShortcut(keys, input_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(translate, &QShortcut::activated, this, [this] {
      if (button_->isEnabled()) logic_.OnTranslate();
    });
  }
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void QtTranslatorWindow::Open() {
  if (isVisible()) return qt::Reactivate(this);
  ++opening_;
  input_->clear();
  result_->clear();
  engines_->setCurrentIndex(0);
  button_->setText(qt::FromLiteral(texts::kTranslateButton));
  button_->setEnabled(true);
  logic_.OnCreate();
  qt::ShowCentred(this, kWidth, kHeight);
  input_->setFocus();
}

Text QtTranslatorWindow::InputText() {
  return qt::FromBox(input_);
}

Text QtTranslatorWindow::ResultText() {
  return qt::FromBox(result_);
}

void QtTranslatorWindow::SetResultText(const Text& text) {
  result_->setPlainText(qt::ForBox(text));
}

void QtTranslatorWindow::AppendResultText(const Text& text) {
  QTextCursor end = result_->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(qt::ForBox(text));
}

void QtTranslatorWindow::SetButton(const Text& caption, bool enabled) {
  button_->setText(qt::Q(caption));
  button_->setEnabled(enabled);
  // The engine about to run blocks the event loop: paint now, or the busy caption and the
  // disabled look would never be seen.
  button_->repaint();
}

void QtTranslatorWindow::ShowMessage(const Text& text) {
  QMessageBox box(QMessageBox::NoIcon, qt::FromLiteral(texts::kMessageCaption), qt::Q(text),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

bool QtTranslatorWindow::WaitDispatching(int ms) {
  const unsigned opening = opening_;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return isVisible() && opening == opening_;
}

void QtTranslatorWindow::Deliver(std::function<void()> done) {
  // Queued to this widget's thread; Qt drops it if the widget is gone.
  QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}

void QtTranslatorWindow::closeEvent(QCloseEvent* event) {
  logic_.OnDestroying();
  event->accept();  // hidden; the next open starts afresh
}

}  // namespace talvo
