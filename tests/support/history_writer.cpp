// Writes history entries as fast as it can and kills itself, as a crash or a kill would end
// it, at a random moment once `count` entries are in: a test then opens what it left.
//   talvo_history_writer DATABASE COUNT
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "app/history/history_store.h"

namespace {

[[noreturn]] void KillSelf() {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 9);
#else
  kill(getpid(), SIGKILL);
#endif
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  bool setAside = false;
  auto store = talvo::history::Store::Open(argv[1], {}, setAside);
  if (!store) return 3;
  const long count = std::atol(argv[2]);
  std::atomic<long> written{0};
  std::thread killer([&] {
    while (written < count) std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(std::chrono::microseconds(std::random_device{}() % 3000));
    KillSelf();
  });
  for (long i = 0;; ++i) {
    // Long enough that a write takes a while: the kill lands inside one as often as not.
    if (store->Add(i, talvo::history::Origin::Press,
                   "entry " + std::to_string(i) + " " + std::string(4000, 'z'), {"G", "条目"}) == 0)
      return 4;
    ++written;
  }
}
