#include "platform/linux/qt/settings_window.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QSignalBlocker>

#include "platform/linux/qt/focus_labels.h"
#include "platform/linux/qt/window_util.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr int kWidth = 384, kHeight = 245;

}  // namespace

QtSettingsWindow::QtSettingsWindow(QuickWindowOps& quickWindow, HistorySwitch history)
    : QWidget(nullptr, qt::FixedFrameFlags()), logic_(*this, quickWindow, std::move(history)) {
  setWindowTitle(qt::FromLiteral(texts::kSettingsTitle));
  setWindowIcon(qt::ProgramIcon());
  first_ = WrappingCheckBox(texts::kImmediateMode, QRect(8, 8, 296, 32));
  second_ = WrappingCheckBox(texts::kSecondCMode, QRect(8, 48, 352, 32));
  for (QCheckBox* box : {first_, second_}) {
    // toggled: a change by mouse, keyboard or assistive technology (whose toggle action
    // emits no clicked) runs the click step; the program's own writes block the signal.
    connect(box, &QCheckBox::toggled, this,
            [this, box] { logic_.OnClick(box == first_ ? CheckBox::First : CheckBox::Second); });
  }
  QLabel* about = qt::WrappingLabel(this, texts::kAbout, QRect(8, 80, 360, 128), 19, Qt::AlignTop);
  about->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  history_ = new QCheckBox(qt::FromLiteral(texts::kRecordHistory), this);
  history_->setGeometry(8, 212, 360, 26);
  connect(history_, &QCheckBox::toggled, this, [this] { logic_.OnHistoryClick(); });
  // Esc closes the window as its close button does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QCheckBox* QtSettingsWindow::WrappingCheckBox(const char* caption, QRect place) {
  // A QCheckBox cannot wrap its caption: the box draws the mark, a label beside it the
  // caption, and a click on the label clicks the box.
  auto* box = new QCheckBox(this);
  // The caption is a label of its own: the box is named after it for assistive technology.
  box->setAccessibleName(qt::FromLiteral(caption));
  const int mark = box->sizeHint().width();
  box->setGeometry(place.x(), place.y(), mark, place.height());
  // Two lines of 16-pixel text need a little more than the box's 32 pixels.
  QLabel* label = qt::WrappingLabel(
      this, caption,
      QRect(place.x() + mark, place.y() - 4, place.width() - mark, place.height() + 8), 16,
      Qt::AlignVCenter, new qt::FocusCaption(this, box));
  label->installEventFilter(this);
  captions_[label] = box;
  return box;
}

bool QtSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  const auto caption = captions_.find(watched);
  if (caption != captions_.end() && event->type() == QEvent::MouseButtonRelease) {
    caption->second->click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void QtSettingsWindow::SetChecked(CheckBox box, bool checked) {
  const QSignalBlocker quiet(checkBox(box));
  checkBox(box)->setChecked(checked);
}

void QtSettingsWindow::SetHistoryOn(bool on, bool available) {
  const QSignalBlocker quiet(history_);
  history_->setChecked(on);
  history_->setEnabled(available);
}

bool QtSettingsWindow::Confirm(const Text& question) {
  return QMessageBox::question(this, qt::FromLiteral(texts::kSettingsTitle), qt::Q(question)) ==
         QMessageBox::Yes;
}

void QtSettingsWindow::Open() {
  if (isVisible()) return qt::Reactivate(this);
  logic_.OnCreate();
  qt::ShowCentred(this, kWidth, kHeight);
}

}  // namespace talvo
