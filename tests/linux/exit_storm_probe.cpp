// The Linux program's parts under the real start-up and exit: several translations hang in
// a service that never answers (argv[1] is its port) when "退出" is chosen from the menu.
// The process must end with code 0, at once, every time.
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QTimer>
#include <cstdlib>

#include "app/startup.h"
#include "platform/linux/app/app.h"
#include "platform/linux/qt/timer.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "support/fakes.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const talvo::Endpoint silent{"http", "127.0.0.1", std::atoi(argv[1])};
  QApplication qapp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  talvo::testing::FakeKeys keys;
  talvo::testing::FakeFileSystem fs;
  auto timer = talvo::MakeQtTimer();
  std::unique_ptr<talvo::LinuxApp> app;
  talvo::Program program({
      .keys = keys,
      .timer = *timer,
      .threads = talvo::SystemThreads(),
      .fileSystem = fs,
      .prepareProcess = [] {},
      .endProcess = talvo::EndProcessNow,
      .fatalMessage = {},
  });
  program.Start(
      [&](talvo::Program& p) {
        app = std::make_unique<talvo::LinuxApp>(
            p.hotkeys(), p.copyPending, [&p](int code) { p.ExitProgram(code); },
            talvo::Endpoints{talvo::AllAt(silent), talvo::AllAt(silent)});
        app->Load();
        // Five Ctrl+C firings, each on a thread of its own, as the poller makes them, and the
        // copy that each of them waits for.
        const talvo::HotkeyRoutine routine = p.hotkeys().table().at(1).routine;
        for (int i = 0; i < 5; ++i)
          talvo::SystemThreads().StartDetached([routine] { routine(1000001); });
        QTimer::singleShot(100, [] { QGuiApplication::clipboard()->setText("hello"); });
        QTimer::singleShot(700, [&] {
          QMenu* menu = app->quickWindow().menuBar()->actions().at(0)->menu();
          menu->actions().last()->trigger();  // 退出, the last item
        });
        return true;
      },
      [&] { qapp.exec(); });
  return 3;  // the loop never ends by itself
}
