// What a user's keyboard and another program's copy do, for the Windows helpers that drive
// the program from outside (no test framework needed).
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace talvo::testing {

// Handles the thread's window messages for that long.
inline void PumpFor(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (DWORD now = GetTickCount(); static_cast<LONG>(end - now) > 0; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

inline void SendKey(WORD vk, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Puts text on the clipboard as Unicode text, as programs copy; waits up to a second for a
// clipboard that another program holds open.
inline void CopyUnicode(HWND owner, const std::wstring& text) {
  for (int tries = 0; !OpenClipboard(owner); ++tries) {
    if (tries == 100) return;
    Sleep(10);
  }
  EmptyClipboard();
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), text.c_str(), size);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

}  // namespace talvo::testing
