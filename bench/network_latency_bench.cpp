// Ctrl+C → popup on a network as users have it: loopback services where each new connection
// costs 150 ms before the server reads it (TCP and TLS over a 50 ms round trip) and each
// answer 100 ms. Three runs of the real program's flow, each in a process of its own:
//   earlier  the engines one after the other, every exchange on a new connection (as
//            earlier versions ran: the program's switch, and the fake closing each connection)
//   now      both engines at once, connections kept
//   blocked  now, with Google's host a black hole (a socket that never accepts): the popup
//            shows iciba's result at once, Google's section under way (or down) meanwhile
//   slow     now, with Google answering after 1 s
// The time is Ctrl+C → the popup showing the first result. The stand-in application holds the
// focus (a Ctrl+C in the program's own window translates nothing); a press that is not
// answered ends the run with status 1. Each press waits until both sections have ended, so
// no late result of one press lands in the next. Prints p50 and p95 from the second press on.
//   talvo_bench_network_latency [presses=30] [earlier|now|blocked|slow]   (needs DISPLAY)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "copying_app.h"
#include "platform/linux/app/app.h"
#include "platform/linux/qt/timer.h"
#include "platform/linux/x11/keys.h"
#include "platform/threads.h"
#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/x_other_client.h"
#include "support/xtest_keyboard.h"
#include "ui/texts.h"

namespace {

void Pump(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

int RunAll(const char* self, int presses) {
  for (const char* mode : {"earlier", "now", "blocked", "slow"}) {
    const std::string command =
        std::string("\"") + self + "\" " + std::to_string(presses) + " " + mode;
    if (std::system(command.c_str()) != 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
  if (argc < 3) return RunAll(argv[0], presses);
  const std::string mode = argv[2];
  QApplication qapp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  auto keyboard = talvo::testing::XTestKeyboard::Open();
  auto keys = talvo::OpenX11KeyState();
  auto copier = talvo::bench::CopyingApp::Start();
  auto other = talvo::testing::OtherClientWindow::Open();
  if (!keyboard || !keys || !copier || !other) {
    std::fprintf(stderr, "needs an X display\n");
    return 2;
  }
  // When the slow Google's last answer left the fake, for the time its section takes to fill.
  std::atomic<std::int64_t> googleAnsweredNs{0};
  const auto nowNs = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  talvo::testing::LoopbackServer server([&](const talvo::testing::SeenRequest& request) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the service's own time
    if (mode == "slow" && !talvo::testing::IsIcibaDoor(request.target)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(900));
      googleAnsweredNs = nowNs();
    }
    if (request.target.rfind("/ajax.php", 0) == 0)
      return talvo::testing::Answer{200, "application/json", R"({"content":{"out":"你好<br/>"}})"};
    return talvo::testing::Answer{200, "application/json", R"([[["你好","hello",null,null,1]]])"};
  });
  server.DelayConnections(150);
  server.KeepConnections(mode != "earlier");
  auto timer = talvo::MakeQtTimer();
  talvo::Hotkeys hotkeys(*keys, *timer, talvo::SystemThreads());
  std::atomic<std::int32_t> copyPending{0};
  const talvo::Endpoint loopback{"http", "127.0.0.1", server.port()};
  talvo::Endpoints endpoints{talvo::AllAt(loopback), talvo::AllAt(loopback)};
  endpoints.oneAfterTheOther = mode == "earlier";
  if (mode == "blocked")
    endpoints.google = talvo::AllAt({"http", "127.0.0.1", talvo::testing::BlackHolePort()});
  talvo::LinuxApp app(
      hotkeys, copyPending, [](int) {}, endpoints);
  app.Load();
  Pump(500);

  QPlainTextEdit* box = app.quickWindow().resultBox();
  const QString underWay = QString::fromUtf8(talvo::texts::kUnderWay);
  // Until the condition holds or the time is out; false when it is out.
  const auto waitFor = [&](int ms, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() >= ms) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    return true;
  };
  std::vector<double> fillMs;  // Google's answer sent → its section filled in
  const auto press = [&](int i) {
    if (!other->HasFocus() && !other->Focus()) {
      std::fprintf(stderr, "%s: the stand-in application cannot take the focus\n", mode.c_str());
      std::_Exit(1);
    }
    waitFor(2000, [&] { return QApplication::activeWindow() == nullptr; });
    Pump(30);  // the program sees that it lost the focus
    box->setPlainText(QString());
    QElapsedTimer clock;
    keyboard->Key("Control_L", true);
    keyboard->Key("c", true);
    clock.start();
    const bool shown = waitFor(40000, [&] { return !box->toPlainText().isEmpty(); });
    const double elapsed = clock.nsecsElapsed() / 1e6;
    keyboard->Key("c", false);
    keyboard->Key("Control_L", false);
    if (!shown) {
      std::fprintf(stderr, "%s: press %d was not answered within 40 s (copies %d, focus %d)\n",
                   mode.c_str(), i + 1, copier->copies(), other->HasFocus());
      std::_Exit(1);
    }
    // Both sections ended before the next press.
    waitFor(40000, [&] { return !box->toPlainText().contains(underWay); });
    if (mode == "slow") fillMs.push_back((nowNs() - googleAnsweredNs.load()) / 1e6);
    Pump(40 + (i % 7) * 3);
    return elapsed;
  };
  const double first = press(0);
  std::vector<double> ms;
  for (int i = 1; i < presses; ++i) ms.push_back(press(i));
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
  std::printf(
      "%-8s first press %.0f ms; presses 2-%d: p50 %.0f ms, p95 %.0f ms, max %.0f ms; "
      "%d connections for %zu requests\n",
      mode.c_str(), first, presses, at(0.5), at(0.95), ms.back(), server.Connections(),
      server.requests().size());
  if (!fillMs.empty()) {
    std::sort(fillMs.begin(), fillMs.end());
    std::printf("%-8s Google's answer sent → its section filled: p50 %.1f ms, max %.1f ms\n",
                mode.c_str(), fillMs[fillMs.size() / 2], fillMs.back());
  }
  std::fflush(stdout);
  std::_Exit(0);  // hotkey threads may still be winding down
}
