// Writes what the windows show into the history on a thread of its own, so that no press
// waits for the disk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "app/history/history_store.h"
#include "ui/history_sink.h"

namespace talvo::history {

class Recorder : public HistorySink {
 public:
  // `store` outlives the recorder; `nowMs` is the wall clock in milliseconds since 1970.
  explicit Recorder(Store& store, std::function<std::int64_t()> nowMs = WallClockMs);
  // Writes what is queued, then ends its thread.
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void Record(std::uint64_t key, ShownFrom from, const Text& source, const Text& heading,
              const Text& result, int place = -1) override;
  std::uint64_t NewKey() override { return ++keys_; }
  void AddToBook(std::uint64_t key) override;

  // Off: nothing more is kept (the settings' switch).
  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  // Waits until everything recorded so far is written.
  void Flush();

  static std::int64_t WallClockMs();

 private:
  struct Item {
    bool book = false;  // put the key's entry into the word book; else a result
    std::uint64_t key;
    ShownFrom from;
    std::int64_t at;
    std::string source, heading, result;  // UTF-8
    int place = -1;
  };
  void Run();

  Store& store_;
  std::function<std::int64_t()> nowMs_;
  std::atomic<bool> enabled_{true};
  std::atomic<std::uint64_t> keys_{1ULL << 32};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  std::map<std::uint64_t, std::int64_t> ids_;        // key to entry, the latest few
  std::map<std::uint64_t, std::int64_t> bookLater_;  // keys asked for the book before written
  std::thread thread_;
};

}  // namespace talvo::history
