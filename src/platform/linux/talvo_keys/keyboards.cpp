#include "platform/linux/talvo_keys/keyboards.h"

#include <unistd.h>

#include <cerrno>

namespace talvo::keys {

Keyboards::~Keyboards() {
  for (const auto& [id, keyboard] : open_) close(keyboard.fd);
}

void Keyboards::Open(const std::string& name, KeyFilter& filter, std::string& out) {
  if (name.rfind("event", 0) != 0) return;
  const int fd = devices_.Open(name);
  if (fd < 0) return;
  const std::optional<dev_t> device = devices_.Keyboard(fd);
  bool known = false;
  for (const auto& [id, k] : open_) known = known || (device && k.device == *device);
  // Another seat's keyboard is another user's.
  if (!device || known || devices_.SeatOf(*device) != seat_) {
    close(fd);
    return;
  }
  const int id = nextId_++;
  open_[id] = {fd, *device};
  filter.Add(id, devices_.KeyState(fd), out);
}

void Keyboards::OpenAll(KeyFilter& filter, std::string& out) {
  for (const std::string& name : devices_.Names()) Open(name, filter, out);
}

void Keyboards::Read(const std::vector<pollfd>& ready, KeyFilter& filter, std::string& out) {
  for (const pollfd& p : ready) {
    if (!p.revents) continue;
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (it->second.fd != p.fd) continue;
      if (!Drain(it->first, it->second.fd, filter, out)) {
        filter.Remove(it->first, out);
        close(it->second.fd);
        open_.erase(it);
      }
      break;
    }
  }
}

void Keyboards::AddPollFds(std::vector<pollfd>& fds) const {
  for (const auto& [id, keyboard] : open_) fds.push_back({keyboard.fd, POLLIN, 0});
}

bool Keyboards::Drain(int id, int fd, KeyFilter& filter, std::string& out) {
  input_event events[64];
  for (;;) {
    const ssize_t n = read(fd, events, sizeof events);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) / sizeof(input_event); ++i)
      if (filter.OnEvent(id, events[i], out)) filter.Resync(id, devices_.KeyState(fd), out);
  }
}

}  // namespace talvo::keys
