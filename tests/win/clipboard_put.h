// Copying as other programs do, for the clipboard tests: the clipboard taken by a window, with
// data in each of its formats.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace talvo::testing {

struct ClipboardItem {
  UINT format;
  const void* bytes;
  std::size_t size;
};

inline ClipboardItem UnicodeItem(const std::wstring& text) {
  return {CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t)};
}
inline ClipboardItem LocaleItem(const LCID& locale) {
  return {CF_LOCALE, &locale, sizeof locale};
}

// A window that only owns the clipboard.
inline HWND ClipboardOwner() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

inline void PutOnClipboard(HWND owner, std::initializer_list<ClipboardItem> items) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  for (const ClipboardItem& item : items) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, item.size);
    std::memcpy(GlobalLock(memory), item.bytes, item.size);
    GlobalUnlock(memory);
    SetClipboardData(item.format, memory);
  }
  CloseClipboard();
}

}  // namespace talvo::testing
