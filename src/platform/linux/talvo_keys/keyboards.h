// The keyboards talvo-keys reads: those of the seat it serves, each opened once, each read
// until it goes away. The devices themselves come through KeyboardDevices, so that which of
// them are taken can be decided apart from /dev/input.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/talvo_keys/key_filter.h"

namespace talvo::keys {

class KeyboardDevices {
 public:
  virtual ~KeyboardDevices() = default;
  // The names in the input folder ("event0", ...).
  virtual std::vector<std::string> Names() = 0;
  // Opens the device of that name for reading, non-blocking; -1 when it cannot be.
  virtual int Open(const std::string& name) = 0;
  // The device number of an opened device that is a keyboard with Ctrl and C.
  virtual std::optional<dev_t> Keyboard(int fd) = 0;
  // The seat udev gives the device ("seat0" when it names none).
  virtual std::string SeatOf(dev_t device) = 0;
  virtual KeyFilter::KeyBits KeyState(int fd) = 0;
};

class Keyboards {
 public:
  Keyboards(KeyboardDevices& devices, std::string seat)
      : devices_(devices), seat_(std::move(seat)) {}
  ~Keyboards();
  Keyboards(const Keyboards&) = delete;
  Keyboards& operator=(const Keyboards&) = delete;

  // Opens the device if it is a keyboard of the seat not yet open.
  void Open(const std::string& name, KeyFilter& filter, std::string& out);
  void OpenAll(KeyFilter& filter, std::string& out);
  // Reads what each ready keyboard has; a keyboard whose read fails is gone.
  void Read(const std::vector<pollfd>& ready, KeyFilter& filter, std::string& out);
  void AddPollFds(std::vector<pollfd>& fds) const;

 private:
  struct Keyboard {
    int fd;
    dev_t device;
  };
  bool Drain(int id, int fd, KeyFilter& filter, std::string& out);

  KeyboardDevices& devices_;
  std::string seat_;
  std::map<int, Keyboard> open_;
  int nextId_ = 1;
};

}  // namespace talvo::keys
