#include "platform/linux/qt/timer.h"

#include <QTimer>
#include <map>
#include <mutex>

namespace talvo {

namespace {

class QtUiTimer final : public UiTimer {
 public:
  void StartPeriodic(std::uint32_t timerId, int periodMs, std::function<void()> tick) override {
    // Qt picks its own timer ids; like a thread timer, a busy loop drops ticks instead of
    // queueing them.
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(tick));
    timer->start(periodMs);
    std::lock_guard lock(mutex_);
    timers_.emplace(timerId, std::move(timer));
  }

  void Pause(std::uint32_t timerId) override {
    std::lock_guard lock(mutex_);
    const auto [first, last] = timers_.equal_range(timerId);
    for (auto at = first; at != last; ++at) at->second->stop();
  }

  // From any thread: the timer's own thread starts it (a QTimer is started where it lives).
  void Resume(std::uint32_t timerId) override {
    std::lock_guard lock(mutex_);
    const auto [first, last] = timers_.equal_range(timerId);
    for (auto at = first; at != last; ++at) {
      QTimer* timer = at->second.get();
      QMetaObject::invokeMethod(
          timer,
          [timer] {
            if (!timer->isActive()) timer->start();
          },
          Qt::QueuedConnection);
    }
  }

 private:
  std::mutex mutex_;  // the map, which Resume reads from other threads
  std::multimap<std::uint32_t, std::unique_ptr<QTimer>> timers_;
};

}  // namespace

std::unique_ptr<UiTimer> MakeQtTimer() {
  return std::make_unique<QtUiTimer>();
}

}  // namespace talvo
