#include "platform/linux/qt/focus_labels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace talvo::qt {

namespace {

void DrawFocusFrame(QLabel* label) {
  QPainter painter(label);
  QStyleOptionFocusRect frame;
  frame.initFrom(label);
  frame.rect = label->rect().adjusted(0, 1, -1, -1);
  // As the style's own controls: the frame once the keyboard has moved the focus (initFrom
  // carries that over from the window).
  frame.state |= QStyle::State_HasFocus;
  frame.backgroundColor = label->palette().color(QPalette::Window);
  label->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, label);
}

class LinkAccessible final : public QAccessibleWidget {
 public:
  explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<LinkLabel*>(widget())->text();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    // Queued: the action may open a modal message, and the assistive technology's call
    // would wait on it until it is closed.
    if (name == pressAction())
      return (void)QMetaObject::invokeMethod(
          widget(), [link = static_cast<LinkLabel*>(widget())] { link->Activate(); },
          Qt::QueuedConnection);
    QAccessibleWidget::doAction(name);
  }
};

QAccessibleInterface* LinkFactory(const QString&, QObject* object) {
  if (auto* link = dynamic_cast<LinkLabel*>(object)) return new LinkAccessible(link);
  return nullptr;
}

}  // namespace

FocusCaption::FocusCaption(QWidget* parent, QWidget* control) : QLabel(parent), control_(control) {
  control->installEventFilter(this);
}

bool FocusCaption::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    update();
  return QLabel::eventFilter(watched, event);
}

void FocusCaption::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (control_->hasFocus()) DrawFocusFrame(this);
}

LinkLabel::LinkLabel(QWidget* parent, std::function<void()> activate)
    : QLabel(parent), activate_(std::move(activate)) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(LinkFactory);
    return true;
  }();
  (void)factoryInstalled;
  setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) return activate_();
  QLabel::keyPressEvent(event);
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent*) {
  activate_();
}

void LinkLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (hasFocus()) DrawFocusFrame(this);
}

}  // namespace talvo::qt
