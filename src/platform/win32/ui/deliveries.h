// Work that other threads hand to a window's thread: posted to the window, run there when
// the window takes kMessage, dropped once the window is gone.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

namespace talvo::win {

class Deliveries {
 public:
  static constexpr UINT kMessage = WM_APP + 1;

  // The window made: work goes to it from now on.
  void Open(HWND window);
  // WM_DESTROY: what still waits is dropped, and later work goes nowhere.
  void Close();
  // From any thread.
  void Deliver(std::function<void()> done);
  // At kMessage, on the window's thread.
  void RunWaiting();

 private:
  std::mutex mutex_;
  HWND target_ = nullptr;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace talvo::win
