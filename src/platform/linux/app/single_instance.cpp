#include "platform/linux/app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace talvo {

namespace {

// The user's own private folder: the session's runtime folder /run/user/UID, or else
// /tmp/talvo-UID made private to the user; either refused if someone else owns it or may
// enter it. Not $XDG_RUNTIME_DIR: a start with the variable and one without must find the
// same lock.
std::string PrivateFolder(const std::string& folder, bool create) {
  if (create) mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0077) != 0)
    return {};
  return folder;
}

std::string RuntimeFolder() {
  const std::string uid = std::to_string(getuid());
  if (std::string run = PrivateFolder("/run/user/" + uid, false); !run.empty()) return run;
  return PrivateFolder("/tmp/talvo-" + uid, true);
}

// The name part is made of safe characters only.
std::string FileNamePart(const std::string& text) {
  std::string part;
  for (const char c : text)
    part += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
  return part;
}

sockaddr_un Address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

}  // namespace

std::string DisplayIdentity(const std::string& display) {
  // [host]:number[.screen]; "unix" and no host are both the local socket.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  std::string host = display.substr(0, colon);
  const std::string rest = display.substr(colon + 1);
  const std::size_t digits = rest.find_first_not_of("0123456789");
  const std::string number = rest.substr(0, digits);
  if (number.empty() || (digits != std::string::npos && rest[digits] != '.')) return display;
  if (host == "unix") host.clear();
  return host + ":" + std::to_string(std::stoul(number));
}

std::string SingleInstanceBase(const std::string& display) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return {};
  return folder + "/talvo-" + FileNamePart(DisplayIdentity(display));
}

SingleInstance::SingleInstance(const std::string& display) {
  const std::string base = SingleInstanceBase(display);
  // Without a private folder there is no safe place for the lock: run, as before.
  if (base.empty()) return;
  socketPath_ = base + ".sock";
  if (socketPath_.size() >= sizeof(sockaddr_un::sun_path)) return;
  lock_ = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_ < 0) return;
  first_ = flock(lock_, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::~SingleInstance() {
  notifier_.reset();
  if (listener_ >= 0) {
    close(listener_);
    unlink(socketPath_.c_str());
  }
  if (lock_ >= 0) close(lock_);  // releases the lock
}

void SingleInstance::Listen(std::function<void()> onAnotherStart) {
  if (!first_ || lock_ < 0) return;
  onAnotherStart_ = std::move(onAnotherStart);
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener_ < 0) return;
  // Holding the lock, this program owns the name: a socket left by a crash goes.
  unlink(socketPath_.c_str());
  const sockaddr_un address = Address(socketPath_);
  if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 4) != 0) {
    close(listener_);
    listener_ = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
}

void SingleInstance::Accept() {
  // Every connection is a request to show: nothing is read from it.
  for (int client; (client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    close(client);
    if (onAnotherStart_) onAnotherStart_();
  }
}

bool SingleInstance::AskRunningToShow(int timeoutMs) const {
  if (socketPath_.empty()) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const sockaddr_un address = Address(socketPath_);
  for (;;) {
    // Not blocking: a running program that no longer accepts (its queue full) must not hold
    // this start in connect().
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return false;
    const bool reached =
        ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    if (reached) return true;
    // The running program may still be starting up.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace talvo
