#include "platform/linux/talvo_keys/key_filter.h"

#include <array>

namespace talvo::keys {

namespace {

constexpr std::array<int, 9> kWatched = {KEY_LEFTCTRL,   KEY_RIGHTCTRL, KEY_LEFTSHIFT,
                                         KEY_RIGHTSHIFT, KEY_LEFTALT,   KEY_RIGHTALT,
                                         KEY_LEFTMETA,   KEY_RIGHTMETA, KEY_C};

}  // namespace

bool IsWatched(int code) {
  for (int watched : kWatched)
    if (code == watched) return true;
  return false;
}

bool KeyFilter::Down(int code) const {
  if (concealed_) return false;
  for (const auto& [id, device] : devices_)
    if (device.down[static_cast<std::size_t>(code)]) return true;
  return false;
}

template <typename Change>
void KeyFilter::Report(Change change, std::string& out) {
  std::array<bool, kWatched.size()> before{};
  for (std::size_t i = 0; i < kWatched.size(); ++i) before[i] = Down(kWatched[i]);
  change();
  for (std::size_t i = 0; i < kWatched.size(); ++i) {
    const bool now = Down(kWatched[i]);
    if (now != before[i]) out += std::to_string(kWatched[i]) + (now ? " 1\n" : " 0\n");
  }
}

void KeyFilter::Add(int device, const KeyBits& state, std::string& out) {
  Report([&] { devices_[device] = Device{state, false}; }, out);
}

bool KeyFilter::OnEvent(int device, const input_event& event, std::string& out) {
  auto found = devices_.find(device);
  if (found == devices_.end()) return false;
  Device& d = found->second;
  if (event.type == EV_SYN && event.code == SYN_DROPPED) {
    d.dropping = true;
    return false;
  }
  if (d.dropping) {
    // The device's queue overflowed: what it says until the next report is incomplete.
    if (event.type == EV_SYN && event.code == SYN_REPORT) {
      d.dropping = false;
      return true;
    }
    return false;
  }
  // Key repeat (2) changes nothing; only the watched keys are kept at all.
  if (event.type != EV_KEY || event.value > 1 || event.value < 0 || !IsWatched(event.code))
    return false;
  Report([&] { d.down[event.code] = event.value == 1; }, out);
  return false;
}

void KeyFilter::Resync(int device, const KeyBits& state, std::string& out) {
  auto found = devices_.find(device);
  if (found == devices_.end()) return;
  Report([&] { found->second.down = state; }, out);
}

void KeyFilter::Remove(int device, std::string& out) {
  Report([&] { devices_.erase(device); }, out);
}

void KeyFilter::Conceal(std::string& out) {
  Report([&] { concealed_ = true; }, out);
}

void KeyFilter::Reveal(std::string& out) {
  Report([&] { concealed_ = false; }, out);
}

}  // namespace talvo::keys
