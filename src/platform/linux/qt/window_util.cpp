#include "platform/linux/qt/window_util.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/text.h"

// The resources live in a static library, whose initialiser the linker would drop.
static void InitResources() {
  Q_INIT_RESOURCE(talvo);
}

namespace talvo::qt {

QString FromLiteral(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QString ForBox(const Text& text) {
  return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

Text FromBox(const QPlainTextEdit* box) {
  return box->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

QIcon ProgramIcon() {
  static const bool loaded = (InitResources(), true);
  (void)loaded;
  return QIcon(QStringLiteral(":/talvo.png"));
}

Qt::WindowFlags FixedFrameFlags() {
  return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

QPoint CenteredOrigin(int width, int height) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2};
}

void FitFrame(QWidget* window, int width, int height) {
  const QWindow* native = window->windowHandle();
  const QMargins frame = native ? native->frameMargins() : QMargins();
  const QSize client(width - frame.left() - frame.right(), height - frame.top() - frame.bottom());
  if (window->size() != client) window->setFixedSize(client);
  window->move(CenteredOrigin(width, height));  // a window's position is its frame's
}

void ShowCentred(QWidget* window, int width, int height) {
  FitFrame(window, width, height);
  window->show();
  // The frame's extents arrive with the window manager's first answers.
  for (int delay : {50, 200})
    QTimer::singleShot(delay, window, [window, width, height] { FitFrame(window, width, height); });
}

QFont PixelFont(int height) {
  QFont font = QGuiApplication::font();
  font.setWeight(QFont::Normal);
  // The sizes were made for Windows font heights, which are the height of a line; a Qt
  // pixel size is the em, and a CJK face's line is taller than that. The largest size
  // whose line fits the height is taken, so texts fit their boxes as they do there.
  for (int size = height; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= height) break;
  }
  return font;
}

void StyleTextBox(QPlainTextEdit* box) {
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setFont(PixelFont(19));
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  palette.setColor(QPalette::Text, Qt::black);
  box->setPalette(palette);
}

QLabel* WrappingLabel(QWidget* parent, const char* utf8, QRect place, int pixelHeight,
                      Qt::Alignment vertical, QLabel* label) {
  if (!label) label = new QLabel(parent);
  label->setText(FromLiteral(utf8));
  label->setGeometry(place);
  label->setFont(PixelFont(pixelHeight));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | vertical);
  return label;
}

void Reactivate(QWidget* window) {
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

void SetStaysOnTop(QWidget* window, bool on) {
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  window->overrideWindowFlags(flags);
  if (QWindow* native = window->windowHandle()) native->setFlags(flags);
}

}  // namespace talvo::qt
