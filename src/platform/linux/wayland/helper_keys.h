// The key state of a Wayland session, from talvo-keys: its lines "<code> <0|1>\n" name the
// evdev codes of Ctrl, Shift, Alt, Super and C going down and up on the keyboards.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/linux/system/key_events.h"

namespace talvo {

// The mirror of the helper's lines, as Windows virtual keys: either Ctrl is 17 and its own
// 162/163, Shift 16 and 160/161, Alt 18 and 164/165, the left Super key the Windows key 91,
// the right one 92, the key at the place of C 67. Fed from one thread, sampled from another.
class HelperKeyMirror final : public KeyStateSource {
 public:
  // Any piece of the stream; a line may be split between pieces. Malformed lines are ignored.
  void Feed(std::string_view bytes);
  // Every key up (the helper ended).
  void ReleaseAll();
  void Sample(KeySample& out) override;
  void SetKeyEventHandler(std::function<void()> onEvent) override {
    listener_.Set(std::move(onEvent));
  }
  bool NotifiesKeyEvents() override { return true; }
  // Tells the handler, as a key event does.
  void Notify() { listener_.Notify(); }

 private:
  void OnLine(std::string_view line);

  std::string partial_;                                  // the feeding thread's
  std::array<std::atomic<std::uint8_t>, 256> down_{};    // by evdev code
  std::array<std::atomic<std::uint8_t>, 256> tapped_{};  // by virtual key
  KeyEventListener listener_;
};

// Where talvo-keys is: beside the program (a build tree), else in ../libexec/talvo/; empty
// when the program cannot find its own path.
std::string HelperPath();

// Starts the helper and waits for it to say it serves; nothing, with the reason, when it is
// missing, not set-group-id, refuses the caller or finds no keyboard. Should it end later, the
// source goes over to what fallback makes (once), and says so on standard error.
std::unique_ptr<KeyStateSource> OpenHelperKeyState(
    const std::string& path, std::string& whyNot,
    std::function<std::unique_ptr<KeyStateSource>()> fallback);

}  // namespace talvo
