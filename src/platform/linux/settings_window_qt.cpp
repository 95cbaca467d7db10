#include "platform/linux/settings_window_qt.h"

#include <QLabel>

#include "platform/linux/window_util_qt.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr int kWidth = 384, kHeight = 245;

}  // namespace

QtSettingsWindow::QtSettingsWindow(QuickWindowOps& quickWindow)
    : QWidget(nullptr, qt::FixedFrameFlags()), logic_(*this, quickWindow) {
  setWindowTitle(qt::FromLiteral(texts::kSettingsTitle));
  setWindowIcon(qt::ProgramIcon());
  first_ = new QCheckBox(qt::FromLiteral(texts::kImmediateMode), this);
  first_->setGeometry(8, 8, 296, 32);
  second_ = new QCheckBox(qt::FromLiteral(texts::kSecondCMode), this);
  second_->setGeometry(8, 48, 352, 32);
  for (QCheckBox* box : {first_, second_}) {
    box->setFont(qt::PixelFont(16));
    // clicked, not toggled: the program's own writes must not run a click step.
    connect(box, &QCheckBox::clicked, this,
            [this, box] { logic_.OnClick(box == first_ ? CheckBox::First : CheckBox::Second); });
  }
  auto* about = new QLabel(qt::FromLiteral(texts::kAbout), this);
  about->setGeometry(8, 80, 360, 128);
  about->setFont(qt::PixelFont(19));
  about->setWordWrap(true);
  about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  about->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
}

void QtSettingsWindow::Open() {
  if (isVisible()) return qt::Reactivate(this);
  logic_.OnCreate();
  qt::ShowCentred(this, kWidth, kHeight);
}

}  // namespace talvo
