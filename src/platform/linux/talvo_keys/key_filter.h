// The logic of talvo-keys, apart from its devices: which keys it watches, the state of those
// keys over every keyboard, and the one thing it ever writes: a line "<code> <0|1>\n" when a
// watched key goes down (1) or up (0) on the keyboards taken together.
#pragma once

#include <linux/input.h>

#include <array>
#include <bitset>
#include <map>
#include <string>

namespace talvo::keys {

// Ctrl, Shift and Alt, left and right, left Super and the key at the place of C.
bool IsWatched(int code);

// The keyboards' key state. A key counts as down while any keyboard holds it, so two
// keyboards holding Ctrl and C between them make Ctrl+C, and a keyboard unplugged with a key
// held lets it go. Each call appends the lines to write to out; no line names an unwatched key.
// C is told only when the hotkeys need it: pressed with a Ctrl held, or, after such a press,
// until the next press of C with no modifier at all (the second-C hotkey's C). So where C
// falls in text typed otherwise (a password) stays untold.
class KeyFilter {
 public:
  using KeyBits = std::bitset<KEY_CNT>;
  static constexpr std::size_t kWatchedKeys = 8;

  // A keyboard that was opened, with its key state then (EVIOCGKEY).
  void Add(int device, const KeyBits& state, std::string& out);
  // One event of a keyboard. After SYN_DROPPED its events up to the next SYN_REPORT are
  // dropped, and the return value asks for its key state to be read again (Resync).
  bool OnEvent(int device, const input_event& event, std::string& out);
  void Resync(int device, const KeyBits& state, std::string& out);
  // A keyboard that went away (unplugged, or its read failed).
  void Remove(int device, std::string& out);
  // Every watched key up, as while the caller's session is not the active one; nothing is
  // reported then until Reveal, which reports the keys held at that moment.
  void Conceal(std::string& out);
  void Reveal(std::string& out);

  bool empty() const { return devices_.empty(); }

 private:
  struct Device {
    KeyBits down;
    bool dropping = false;
  };
  bool Down(int code) const;
  // Whether the caller is to see the watched key i down now.
  bool Told(std::size_t i);
  // Runs a change to one keyboard and reports the watched keys whose total state changed.
  template <typename Change>
  void Report(Change change, std::string& out);

  std::map<int, Device> devices_;
  bool concealed_ = false;
  std::array<bool, kWatchedKeys> told_{};  // what the caller was told, per watched key
  bool armed_ = false;                     // a Ctrl+C was told and its lone C not yet
  bool cWasDown_ = false;                  // C, before the change under way
};

}  // namespace talvo::keys
