#include "platform/linux/system/poll_thread.h"

#include <fcntl.h>
#include <unistd.h>

namespace talvo {

bool PollThread::Start(std::function<void(int wakeFd)> body) {
  // Close-on-exec: a program started from ours must not inherit it.
  if (pipe2(fds_, O_CLOEXEC) != 0) {
    fds_[0] = fds_[1] = -1;
    return false;
  }
  thread_ = std::thread([this, body = std::move(body)] { body(fds_[0]); });
  return true;
}

void PollThread::Stop() {
  if (thread_.joinable()) {
    const char byte = 0;
    const ssize_t written = write(fds_[1], &byte, 1);
    static_cast<void>(written);  // a full pipe wakes it as well
    thread_.join();
  }
  for (int& fd : fds_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace talvo
