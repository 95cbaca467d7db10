// Ctrl+C → popup on Linux: XTest presses Ctrl+C, a stand-in application takes the clipboard
// when it sees the keys, the program's own poller, flow and engines run against zero-delay
// loopback services, and the clock stops when the result box changes. Prints p50 and p95,
// first with the services' old doors answering, then with them refused (403) and the later
// doors answering at once: the first such press, then the presses that follow; last, the
// old doors answering again with the history kept in a data folder of its own, beside the
// first figures (the press hands its results to the history's thread).
//   talvo_bench_popup_latency [presses]   (needs DISPLAY, a window manager helps)
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "copying_app.h"
#include "platform/folders.h"
#include "platform/linux/app/app.h"
#include "platform/linux/qt/timer.h"
#include "platform/linux/x11/keys.h"
#include "platform/secrets.h"
#include "platform/threads.h"
#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/x_other_client.h"
#include "support/xtest_keyboard.h"
#include "ui/texts.h"

namespace {

double ResidentMb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kb = 0;
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
  if (status) std::fclose(status);
  return kb / 1024.0;
}

void Pump(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  QApplication qapp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  auto keyboard = talvo::testing::XTestKeyboard::Open();
  auto keys = talvo::OpenX11KeyState();
  auto copier = talvo::bench::CopyingApp::Start();
  // The application the user copies in holds the focus: a Ctrl+C in the program's own window
  // (up with its welcome text at start) translates nothing.
  auto other = talvo::testing::OtherClientWindow::Open();
  if (!keyboard || !keys || !copier || !other) {
    std::fprintf(stderr, "needs an X display\n");
    return 2;
  }
  std::atomic<bool> oldDoorsClosed{false};
  talvo::testing::LoopbackServer server([&](const talvo::testing::SeenRequest& request) {
    if (oldDoorsClosed && talvo::testing::IsOldDoor(request.target))
      return talvo::testing::Answer{403, "text/html", "<html><body>Forbidden</body></html>"};
    if (request.target.rfind("/index.php?c=trans", 0) == 0)
      return talvo::testing::IcibaSignedAnswer();
    if (request.target.rfind("/ajax.php", 0) == 0)
      return talvo::testing::Answer{200, "application/json", R"({"content":{"out":"你好<br/>"}})"};
    return talvo::testing::Answer{200, "application/json", R"([[["你好","hello",null,null,1]]])"};
  });
  auto timer = talvo::MakeQtTimer();
  talvo::Hotkeys hotkeys(*keys, *timer, talvo::SystemThreads());
  std::atomic<std::int32_t> copyPending{0};
  const talvo::Endpoint loopback{"http", "127.0.0.1", server.port()};
  auto app = std::make_unique<talvo::LinuxApp>(
      hotkeys, copyPending, [](int) {},
      talvo::Endpoints{talvo::AllAt(loopback), talvo::AllAt(loopback)});
  app->Load();
  Pump(500);

  QPlainTextEdit* box = app->quickWindow().resultBox();
  // One press: the milliseconds until the popup's text arrives.
  const QString underWay = QString::fromUtf8(talvo::texts::kUnderWay);
  const auto press = [&](int i) {
    if (!other->HasFocus() && !other->Focus()) {
      std::fprintf(stderr, "the stand-in application cannot take the focus\n");
      std::_Exit(1);
    }
    for (int waited = 0; QApplication::activeWindow() && waited < 2000; waited += 5) Pump(5);
    box->setPlainText(QString());
    // Sleeps in the event loop until the popup's text arrives, as the program does.
    QEventLoop loop;
    QObject::connect(box, &QPlainTextEdit::textChanged, &loop, [&] {
      if (!box->toPlainText().isEmpty()) loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    keyboard->Key("Control_L", true);
    keyboard->Key("c", true);
    clock.start();
    loop.exec();
    const double elapsed = clock.nsecsElapsed() / 1e6;
    keyboard->Key("c", false);
    keyboard->Key("Control_L", false);
    if (box->toPlainText().isEmpty()) {
      std::fprintf(stderr, "press %d was not answered within 5 s\n", i + 1);
      std::_Exit(1);
    }
    // Both results in before the next press, so that none lands in the next one's time.
    for (int waited = 0; box->toPlainText().contains(underWay) && waited < 5000; waited += 1)
      Pump(1);
    Pump(40 + (i % 7) * 3);  // presses land at different points of the 10 ms tick
    return elapsed;
  };
  const auto report = [&](const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
    if (std::getenv("TALVO_BENCH_ALL"))
      for (double v : ms) std::printf("%.1f ", v);
    std::printf("%s, Ctrl+C to popup over %zu presses: p50 %.2f ms, p95 %.2f ms, max %.2f ms\n",
                what, ms.size(), at(0.5), at(0.95), ms.back());
    return at(0.5);
  };

  constexpr int kWarmUp = 5;  // first thread, first exchange, first script heap
  // What the first translation costs in memory: libcurl, TLS, the system's proxy (libproxy
  // loads its PAC runner only when a PAC is set), the script engine.
  const double atStart = ResidentMb();
  std::vector<double> live;
  for (int i = 0; i < kWarmUp + presses; ++i) {
    const double ms = press(i);
    if (i == 0)
      std::printf(
          "resident memory: %.1f MB after start, %.1f MB after the first translation "
          "(%+.1f MB)\n",
          atStart, ResidentMb(), ResidentMb() - atStart);
    if (i >= kWarmUp) live.push_back(ms);
  }
  const double withoutHistory = report("old doors answering", live);

  oldDoorsClosed = true;
  const double first = press(0);
  std::vector<double> closed;
  for (int i = 1; i <= presses; ++i) closed.push_back(press(i));
  std::printf("old doors refused, first press: %.2f ms\n", first);
  report("old doors refused, the presses after it", closed);
  // The same program keeping its history.
  oldDoorsClosed = false;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvo-bench-history-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  app.reset();
  app = std::make_unique<talvo::LinuxApp>(
      hotkeys, copyPending, [](int) {},
      talvo::Endpoints{talvo::AllAt(loopback), talvo::AllAt(loopback)}, nullptr,
      talvo::EngineStorage{&talvo::SystemFileSystem(), &talvo::SystemSecretStore(),
                           folder.string() + "/"});
  app->Load();
  Pump(500);
  box = app->quickWindow().resultBox();
  std::vector<double> kept;
  for (int i = 0; i < kWarmUp + presses; ++i) {
    const double ms = press(i);
    if (i >= kWarmUp) kept.push_back(ms);
  }
  const double withHistory = report("history kept, old doors answering", kept);
  std::printf("history kept: p50 %+.2f ms beside the same presses without it (target <= 1 ms)\n",
              withHistory - withoutHistory);
  std::printf("entries written: %lld\n",
              static_cast<long long>(
                  app->core().history.store() ? app->core().history.store()->Count() : -1));
  std::filesystem::remove_all(folder);
  std::printf("copies taken by the stand-in application: %d\n", copier->copies());
  std::fflush(stdout);
  std::_Exit(0);  // hotkey threads may still be winding down
}
