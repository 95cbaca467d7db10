// A thread that waits in poll() for its work and for a wake-up pipe: Stop (or the destructor)
// wakes it and waits for it to end.
#pragma once

#include <functional>
#include <thread>

namespace talvo {

class PollThread {
 public:
  PollThread() = default;
  PollThread(const PollThread&) = delete;
  PollThread& operator=(const PollThread&) = delete;
  ~PollThread() { Stop(); }

  // Runs body(wakeFd) on a thread of its own; the body returns once wakeFd is readable. False
  // when the pipe cannot be made (nothing runs then).
  bool Start(std::function<void(int wakeFd)> body);
  void Stop();
  bool running() const { return thread_.joinable(); }

 private:
  int fds_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace talvo
