// One running program per user session.
#pragma once

#include <windows.h>

namespace talvo {

// Holds the session's instance mutex for as long as it lives.
class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  // False when another program of the session already holds it.
  bool first() const { return first_; }

 private:
  HANDLE mutex_ = nullptr;
  bool first_ = true;
};

// Asks the program already running in the session to show its window, waiting up to
// timeoutMs for that window to exist. False when none was found.
bool ShowRunningInstance(DWORD timeoutMs);

}  // namespace talvo
