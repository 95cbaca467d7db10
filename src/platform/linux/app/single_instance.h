// One running program per user and display.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace talvo {

// The display as one name however it is spelt: ":0", ":0.0" and "unix:0" are one display.
std::string DisplayIdentity(const std::string& display);
// The lock's and the socket's path without the extension, in the user's private runtime
// folder (/run/user/UID, else a private folder of the user under /tmp); empty when there is
// none.
std::string SingleInstanceBase(const std::string& display);

// A lock file and a local socket in the user's runtime folder, named after the display. The
// lock is the kernel's (flock): a program that crashed holds none, so a stale file never
// stops a start.
class SingleInstance final : public QObject {
 public:
  explicit SingleInstance(const std::string& display);
  ~SingleInstance() override;
  // False when another program of the user already runs on this display.
  bool first() const { return first_; }
  // The first program: runs onAnotherStart on this thread whenever a later start asks.
  void Listen(std::function<void()> onAnotherStart);
  // A later start: asks the running program to show its window, waiting up to timeoutMs for
  // it to listen. False when it could not be reached.
  bool AskRunningToShow(int timeoutMs) const;

 private:
  void Accept();

  std::string socketPath_;
  int lock_ = -1;
  int listener_ = -1;
  bool first_ = true;
  std::function<void()> onAnotherStart_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace talvo
