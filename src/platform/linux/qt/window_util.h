// Small pieces every window of the Linux program shares.
#pragma once

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/text.h"

namespace talvo::qt {

inline QString Q(const Text& text) {
  return QString::fromStdString(text);
}
QString FromLiteral(const char* utf8);

// Qt's text boxes keep line breaks as "\n"; Texts carry them as "\r\n", as on Windows.
QString ForBox(const Text& text);
Text FromBox(const QPlainTextEdit* box);

QIcon ProgramIcon();

// Fixed frame with the system menu, close and minimise buttons, no maximise.
Qt::WindowFlags FixedFrameFlags();

// The top-left of a frame of that outer size centred on the primary screen.
QPoint CenteredOrigin(int width, int height);

// Sizes the client so that the frame is width × height, as far as the window manager has
// told the frame's extents, and centres it.
void FitFrame(QWidget* window, int width, int height);

// Shows a window whose frame is width × height, centred; the size is fitted again once the
// window manager has framed it.
void ShowCentred(QWidget* window, int width, int height);

// A font of the default face, regular weight, whose line is at most `height` pixels high
// (a Windows font height).
QFont PixelFont(int height);

// The look of the program's text boxes: 19-pixel black text on the button face, a vertical
// scroll bar.
void StyleTextBox(QPlainTextEdit* box);

// A label of pixel-high text wrapped within its place, aligned to the left and as asked
// vertically; `label` when given (a label of a class of its own), else a new QLabel.
QLabel* WrappingLabel(QWidget* parent, const char* utf8, QRect place, int pixelHeight,
                      Qt::Alignment vertical, QLabel* label = nullptr);

// Brings an open window back: restored when minimised, otherwise raised and activated.
void Reactivate(QWidget* window);

// Sets or clears always-on-top on the existing native window, without the hide and
// re-create that QWidget::setWindowFlags would do.
void SetStaysOnTop(QWidget* window, bool on);

}  // namespace talvo::qt
