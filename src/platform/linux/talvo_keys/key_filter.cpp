#include "platform/linux/talvo_keys/key_filter.h"

#include <array>

namespace talvo::keys {

namespace {

// Right Super is no modifier of the hotkeys: it is not watched.
constexpr std::array<int, 8> kWatched = {KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTSHIFT, KEY_RIGHTSHIFT,
                                         KEY_LEFTALT,  KEY_RIGHTALT,  KEY_LEFTMETA,  KEY_C};
constexpr std::size_t kC = kWatched.size() - 1;
static_assert(kWatched.size() == KeyFilter::kWatchedKeys);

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

bool KeyFilter::Told(std::size_t i) {
  const int code = kWatched[i];
  if (code != KEY_C) return Down(code);
  if (!Down(KEY_C)) return false;
  if (told_[i]) return true;    // a press already reported stays down until it ends
  if (cWasDown_) return false;  // only the moment C goes down decides
  const bool ctrl = Down(KEY_LEFTCTRL) || Down(KEY_RIGHTCTRL);
  if (ctrl) {
    armed_ = true;  // Ctrl+C: the next C without modifiers may be the second-C hotkey
    return true;
  }
  if (!armed_) return false;
  bool modifier = false;
  for (std::size_t k = 0; k < kC; ++k) modifier = modifier || Down(kWatched[k]);
  if (!modifier) armed_ = false;  // the lone C that ends the wait
  return true;
}

template <typename Change>
void KeyFilter::Report(Change change, std::string& out) {
  cWasDown_ = Down(KEY_C);
  change();
  for (std::size_t i = 0; i < kWatched.size(); ++i) {
    const bool now = Told(i);
    if (now == told_[i]) continue;
    told_[i] = now;
    out += std::to_string(kWatched[i]) + (now ? " 1\n" : " 0\n");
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
  Report(
      [&] {
        concealed_ = true;
        armed_ = false;
      },
      out);
}

void KeyFilter::Reveal(std::string& out) {
  Report([&] { concealed_ = false; }, out);
}

}  // namespace talvo::keys
