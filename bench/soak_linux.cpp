// A working day of the real Linux program, shortened: talvo --endpoint of loopback services
// (some presses meet a refused door or a hostile answer), pressed N times through XTest as a
// user presses Ctrl+C in another application, which then copies a fresh text. A press counts
// as translated when both services received its text. Every K presses it samples what the
// program holds: resident memory, open descriptors and threads. Prints one line per sample;
// exits 1 when the program grew after warm-up beyond the margins, or more than one press in a
// hundred went untranslated.
//   talvo_bench_soak [presses=10000] [every=500] [mix]   (needs DISPLAY; mixes: soak_mix.h)
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "copying_app.h"
#include "soak_mix.h"
#include "support/loopback_server.h"
#include "support/x_other_client.h"
#include "support/xtest_keyboard.h"

namespace {

using talvo::testing::SeenRequest;
namespace fs = std::filesystem;

constexpr int kWarmUpPresses = 100;
constexpr long kMemoryMarginKb = 8 * 1024;
constexpr int kDescriptorMargin = 10, kThreadMargin = 4;

struct Sample {
  long rssKb = 0;
  int descriptors = 0, threads = 0;
};

long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

int Entries(const std::string& folder) {
  int n = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

Sample Measure(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  return {StatusKb(pid, "VmRSS"), Entries(proc + "/fd"), Entries(proc + "/task")};
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
  const talvo::bench::SoakMix mix(argc > 3 ? argv[3] : "");
  auto keyboard = talvo::testing::XTestKeyboard::Open();
  if (!keyboard) {
    std::fprintf(stderr, "soak: needs an X display\n");
    return 2;
  }
  // Which presses each service has received ("copy <n>" is the copier's n-th copy).
  std::mutex mutex;
  std::set<int> googleSaw, icibaSaw;
  std::atomic<int> requests{0};
  talvo::testing::LoopbackServer server([&](const SeenRequest& request) {
    ++requests;
    const int press = talvo::bench::PressOf(request, "copy ");
    {
      std::lock_guard lock(mutex);
      (talvo::testing::IsIcibaDoor(request.target) ? icibaSaw : googleSaw).insert(press);
    }
    return mix.Respond(request, press);
  });

  // The program in folders of its own.
  const fs::path home = fs::temp_directory_path() / ("talvo-soak-" + std::to_string(getpid()));
  fs::create_directories(home / "data");
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
  const pid_t program = fork();
  if (program == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    execl(TALVO_PROGRAM, TALVO_PROGRAM, "--endpoint", endpoint.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto ended = [&] { return waitpid(program, nullptr, WNOHANG) == program; };
  std::this_thread::sleep_for(std::chrono::seconds(3));  // up, and watching the keys
  if (ended()) {
    std::fprintf(stderr, "soak: the program ended at start (another copy on this display?)\n");
    return 2;
  }
  auto copier = talvo::bench::CopyingApp::Start();
  // The application the user copies in has the focus (a Ctrl+C in the program's own window
  // translates nothing).
  auto other = talvo::testing::OtherClientWindow::Open();
  if (!copier || !other || !other->Focus()) {
    std::fprintf(stderr, "soak: no application to copy in\n");
    kill(program, SIGTERM);
    return 2;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the program sees it lost it

  std::printf("presses  resident KB  descriptors  threads  requests/press  untranslated\n");
  // As started, before any translation.
  const Sample started = Measure(program);
  std::printf("%7d  %11ld  %11d  %7d  %14s  %12d\n", 0, started.rssKb, started.descriptors,
              started.threads, "-", 0);
  Sample warm;
  int untranslated = 0, requestsAtSample = 0;
  bool alive = true;
  for (int press = 1; press <= presses && alive; ++press) {
    if (!other->HasFocus()) {
      std::fprintf(stderr, "soak: the program took the focus before press %d\n", press);
      other->Focus();
    }
    keyboard->Key("Control_L", true);
    keyboard->Key("c", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    keyboard->Key("c", false);
    keyboard->Key("Control_L", false);
    bool seen = false;
    for (int waited = 0; waited < 10000 && !seen; waited += 5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::lock_guard lock(mutex);
      seen = googleSaw.count(press) && icibaSaw.count(press);
    }
    if (!seen && ++untranslated <= 10)
      std::fprintf(stderr, "soak: press %d reached %s\n", press,
                   googleSaw.count(press)  ? "Google only"
                   : icibaSaw.count(press) ? "iciba only"
                                           : "no service");
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // between a user's presses
    if (ended()) {
      std::fprintf(stderr, "soak: the program ended at press %d\n", press);
      alive = false;
      break;
    }
    if (press % every == 0 || press == kWarmUpPresses) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the press's threads end
      const Sample now = Measure(program);
      if (press == kWarmUpPresses) warm = now;
      if (press % every == 0) {
        const int sent = requests.load();
        std::printf("%7d  %11ld  %11d  %7d  %14.2f  %12d\n", press, now.rssKb, now.descriptors,
                    now.threads, double(sent - requestsAtSample) / every, untranslated);
        requestsAtSample = sent;
      }
      std::fflush(stdout);
      std::lock_guard lock(mutex);
      googleSaw.erase(googleSaw.begin(), googleSaw.lower_bound(press - 5));
      icibaSaw.erase(icibaSaw.begin(), icibaSaw.lower_bound(press - 5));
      server.ForgetRequests();
    }
  }
  const Sample end = alive ? Measure(program) : Sample{};
  kill(program, SIGTERM);
  waitpid(program, nullptr, 0);
  fs::remove_all(home);

  bool flat = alive;
  if (alive && presses > kWarmUpPresses) {
    flat = end.rssKb <= warm.rssKb + kMemoryMarginKb &&
           end.descriptors <= warm.descriptors + kDescriptorMargin &&
           end.threads <= warm.threads + kThreadMargin;
    std::printf("after warm-up (press %d to %d): resident %+ld KB, descriptors %+d, threads %+d\n",
                kWarmUpPresses, presses, end.rssKb - warm.rssKb, end.descriptors - warm.descriptors,
                end.threads - warm.threads);
  }
  std::printf("%d passed, %d failed\n", presses - untranslated, untranslated);
  // A press lost now and then (one in thousands, where the key or the copy fell between two
  // looks) is reported, not failed; more than one in a hundred is a fault.
  return untranslated * 100 <= presses && flat ? 0 : 1;
}
