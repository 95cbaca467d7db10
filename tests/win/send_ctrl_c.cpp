// A second process as the application the user copies in: its own window in the foreground,
// Ctrl+C pressed with SendInput, and, given a text, that text put on the clipboard when C goes
// down, as an editor copies on the key. With a time after the keys it waits that long and ends
// with 0 when its window still has the foreground, 3 when another took it.
// With "=" for the text it has no window and leaves the focus where it is.
//   send_ctrl_c.exe [holdMs=300] [text as hex of its UTF-16 code units, "-" or "="] [afterMs=0]
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "user_input.h"

namespace {

using talvo::testing::CopyUnicode;
using talvo::testing::PumpFor;
using talvo::testing::SendKey;

// Waits, handling the window's messages (a clipboard owner answers, a window repaints).
std::wstring FromHex(const char* hex) {
  std::wstring text;
  for (std::size_t i = 0; hex[i] && hex[i + 1] && hex[i + 2] && hex[i + 3]; i += 4)
    text += static_cast<wchar_t>(std::strtoul(std::string(hex + i, 4).c_str(), nullptr, 16));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int holdMs = argc > 1 ? std::atoi(argv[1]) : 300;
  const bool keysOnly = argc > 2 && std::strcmp(argv[2], "=") == 0;
  const bool copies = argc > 2 && !keysOnly && std::strcmp(argv[2], "-") != 0;
  const int afterMs = argc > 3 ? std::atoi(argv[3]) : 0;
  HWND window = nullptr;
  if (!keysOnly) {
    window = CreateWindowExW(0, L"STATIC", L"another application", WS_OVERLAPPEDWINDOW, 40, 40, 300,
                             200, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
  }
  PumpFor(200);  // the test's poller is running, the window is up
  SendKey(VK_CONTROL, false);
  PumpFor(50);
  SendKey('C', false);
  if (copies) CopyUnicode(window, FromHex(argv[2]));
  PumpFor(holdMs);
  SendKey('C', true);
  PumpFor(50);
  SendKey(VK_CONTROL, true);
  if (afterMs <= 0 || !window) return 0;
  PumpFor(afterMs);
  return GetForegroundWindow() == window ? 0 : 3;
}
