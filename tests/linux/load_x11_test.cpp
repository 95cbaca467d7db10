// The Linux program under load: hotkey storms through the real X11 poller, and a service
// that never answers while the user goes on pressing Ctrl+C.
#include <malloc.h>

#include <QWindow>
#include <fstream>

#include "app_fixture.h"
#include "platform/linux/net/curl_pool.h"
#include "support/native_paths.h"

namespace talvo {
namespace {

using namespace testing;

#ifdef __SANITIZE_ADDRESS__
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Resident anonymous memory (heap, stacks, arenas): where a leak shows. Library code is
// mapped from files and paged in as code paths are first taken, which is no growth.
long ResidentAnonKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
  return 0;
}

class LoadX11 : public AppX11 {
 protected:
  // Presses at about 20 per second, each held for 20 ms, with the application copying a
  // fresh text on each.
  void Storm(int presses) {
    for (int i = 0; i < presses; ++i) {
      PressCtrlC(20, [&] { CopyElsewhere("storm " + std::to_string(i)); });
      Pump(30);
    }
  }
  // Until every hotkey thread has ended (the thread that closes idle connections a minute
  // after the last exchange is no press's).
  static int PressThreads() { return ThreadCount() - ThreadsNamed(CurlPool::kSweeperName); }
  bool Settle(int baseline) {
    return PumpUntil([&] { return PressThreads() <= baseline; }, 20000);
  }
};

TEST_F(LoadX11, TwoStormsOf200FiringsEndCleanlyWithoutGrowth) {
  Pump(100);
  const int baseline = PressThreads();
  Storm(200);
  ASSERT_TRUE(Settle(baseline)) << PressThreads() << " threads, " << baseline << " before";
  EXPECT_GE(server_.requests().size(), 2u * 190);  // a firing or two may fall between ticks
  server_.ForgetRequests();
  malloc_trim(0);
  const long afterFirst = ResidentAnonKb();

  Storm(200);
  ASSERT_TRUE(Settle(baseline));
  EXPECT_GE(server_.requests().size(), 2u * 190);
  server_.ForgetRequests();
  malloc_trim(0);
  const long afterSecond = ResidentAnonKb();
  // The same work again needs no more memory; a few pages of slack for the allocator.
  // AddressSanitizer holds freed memory in quarantine, so there LeakSanitizer at the end of
  // the process is the check instead.
  if (!kAddressSanitizer) {
    EXPECT_LE(afterSecond, afterFirst + 256) << afterFirst << " kB after the first storm";
  }
  const QString expected = QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
  EXPECT_EQ(ResultText(), expected);
}

TEST_F(LoadX11, SilentServiceLeavesTheWindowResponsive) {
  silentForever_ = true;
  CopyElsewhere("hello");
  Pump(100);
  const int baseline = PressThreads();
  for (int press = 0; press < 2; ++press) {
    PressCtrlC(40, [&] { CopyElsewhere("hello " + std::to_string(press)); });
    Pump(600);  // past the wait for a copy: the exchange is under way
  }
  // Both translations hang in their exchanges; the user-interface thread does not.
  EXPECT_TRUE(PumpUntil([&] { return server_.requests().size() >= 2; }, 5000));
  QElapsedTimer clock;
  clock.start();
  app_->quickWindow().Hide();
  app_->quickWindow().Show();
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_TRUE(PumpUntil([&] { return app_->quickWindow().isVisible(); }, 2000));
  // The service gives up; both translations end before the window goes.
  server_.EndFaults();
  EXPECT_TRUE(Settle(baseline));
}

}  // namespace
}  // namespace talvo
