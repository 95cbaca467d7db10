// The yardstick for idle CPU and memory: a bare Qt 6 widget program with one visible window
// and a 10 ms timer that does nothing. With --text the window also shows a line of Chinese
// in a text box, which tells how much of a difference is merely drawing Chinese text. With
// --quiet it has no timer: the yardstick of a program that only waits.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  const bool quiet = argc > 1 && std::strcmp(argv[1], "--quiet") == 0;
  QApplication app(argc, argv);
  QWidget window;
  window.resize(523, 374);
  if (text) {
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QPlainTextEdit(QString::fromUtf8("按 Ctrl+C 复制文字，译文就会出现在这里。"));
    layout->addWidget(box);
  }
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  if (!quiet) timer.start(10);
  return app.exec();
}
