// A periodic timer whose ticks run on the user-interface thread. Missed ticks are dropped,
// never queued.
#pragma once

#include <cstdint>
#include <functional>

namespace talvo {

class UiTimer {
 public:
  virtual ~UiTimer() = default;
  virtual void StartPeriodic(std::uint32_t timerId, int periodMs, std::function<void()> tick) = 0;
  // Stops a started timer's ticks (the user-interface thread). A timer that cannot be paused
  // ticks on.
  virtual void Pause(std::uint32_t timerId) { (void)timerId; }
  // Starts a paused timer's ticks again, its first tick one period later; callable from any
  // thread.
  virtual void Resume(std::uint32_t timerId) { (void)timerId; }
};

}  // namespace talvo
