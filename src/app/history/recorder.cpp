#include "app/history/recorder.h"

#include <chrono>

namespace talvo::history {

Recorder::Recorder(Store& store, std::function<std::int64_t()> nowMs)
    : store_(store), nowMs_(std::move(nowMs)), thread_([this] { Run(); }) {}

Recorder::~Recorder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::int64_t Recorder::WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Recorder::Record(std::uint64_t key, ShownFrom from, const Text& source, const Text& heading,
                      const Text& result, int place) {
  if (!enabled_ || result.empty()) return;
  Item item{false, key, from, nowMs_(), ToUtf8(source), ToUtf8(heading), ToUtf8(result), place};
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
  }
  changed_.notify_all();
}

void Recorder::AddToBook(std::uint64_t key) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({true, key, ShownFrom::Press, nowMs_(), {}, {}, {}});
  }
  changed_.notify_all();
}

void Recorder::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void Recorder::Run() {
  // Entries of the last translations, by key: a second engine's result joins its entry.
  constexpr std::size_t kKeysKept = 64;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and all written
    Item item = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    const auto known = ids_.find(item.key);
    const std::int64_t id = known == ids_.end() ? 0 : known->second;
    lock.unlock();
    const EngineResult result{item.heading, item.result, item.place};
    std::int64_t added = 0;
    if (item.book) {
      if (id != 0) store_.SetInBook(id, true, item.at);
    } else if (id == 0 || !store_.AddResult(id, result)) {
      added = store_.Add(item.at, static_cast<Origin>(item.from), item.source, result);
    }
    lock.lock();
    // A translation put into the book while its first words streamed in is written later.
    if (item.book && id == 0) {
      bookLater_[item.key] = item.at;
      if (bookLater_.size() > kKeysKept) bookLater_.erase(bookLater_.begin());
    }
    if (added != 0) {
      ids_[item.key] = added;
      if (ids_.size() > kKeysKept) ids_.erase(ids_.begin());
      if (const auto later = bookLater_.find(item.key); later != bookLater_.end()) {
        const std::int64_t at = later->second;
        bookLater_.erase(later);
        lock.unlock();
        store_.SetInBook(added, true, at);
        lock.lock();
      }
    }
    writing_ = false;
    changed_.notify_all();
  }
}

}  // namespace talvo::history
