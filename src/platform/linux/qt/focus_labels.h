// Labels that take part in the keyboard: a check box's caption that shows the box's focus,
// and a label that acts as a link.
#pragma once

#include <QLabel>
#include <functional>

namespace talvo::qt {

// The caption beside a check box whose own caption cannot wrap: while the box has the focus,
// the caption carries the style's focus frame (the box's own cue is a tinted 13-pixel
// outline, too faint to find).
class FocusCaption final : public QLabel {
 public:
  FocusCaption(QWidget* parent, QWidget* control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* control_;
};

// A label that acts as a link: a tab stop with a focus frame, opened by a double-click (as the
// label of the Windows program) or by Enter or Space, and a link with a press action for
// assistive technology.
class LinkLabel final : public QLabel {
 public:
  LinkLabel(QWidget* parent, std::function<void()> activate);
  void Activate() { activate_(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> activate_;
};

}  // namespace talvo::qt
