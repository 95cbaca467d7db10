#include "platform/win32/system/clipboard.h"

#include <cwchar>
#include <string_view>

#include "platform/win32/system/codepage.h"

namespace talvo {

Win32Clipboard::Win32Clipboard()
    : excludeFormat_(RegisterClipboardFormatA("ExcludeClipboardContentFromMonitorProcessing")),
      viewerIgnoreFormat_(RegisterClipboardFormatA("Clipboard Viewer Ignore")),
      notedSequence_(GetClipboardSequenceNumber()),
      lastChangeMs_(ClipboardStamp{}.lastChangeMs) {}

void Win32Clipboard::Listen(HWND window) {
  AddClipboardFormatListener(window);
}

void Win32Clipboard::NoteChange() {
  // The time first: Stamp() reads the sequence first, so a new sequence always comes with
  // its time.
  lastChangeMs_ = MonotonicMs();
  notedSequence_ = GetClipboardSequenceNumber();
}

Text Win32Clipboard::ReadText() {
  // Another program may hold the clipboard open for a moment.
  bool open = false;
  for (int attempt = 0; attempt < 10 && !(open = OpenClipboard(nullptr)); ++attempt) Sleep(10);
  if (!open) return Text();
  Text text;
  // A password manager marks its secrets as not for monitoring: they count as no text.
  const bool secret =
      IsClipboardFormatAvailable(excludeFormat_) || IsClipboardFormatAvailable(viewerIgnoreFormat_);
  // The Unicode text, converted to the process's own code page: CF_TEXT would be converted
  // through the clipboard's CF_LOCALE instead, which need not be the process's.
  if (HANDLE data = secret ? nullptr : GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Narrow(std::wstring_view(wide, wcsnlen(wide, GlobalSize(data) / sizeof(wchar_t))),
                    CP_ACP);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

ClipboardStamp Win32Clipboard::Stamp() {
  const DWORD sequence = GetClipboardSequenceNumber();
  // A change that the listener has not been told of yet has only just happened.
  const std::int64_t last = sequence == notedSequence_ ? lastChangeMs_.load() : MonotonicMs();
  return {sequence, last};
}

bool Win32Clipboard::WaitForChange(std::uint64_t changes, int timeoutMs) {
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  while (GetClipboardSequenceNumber() == changes) {
    if (MonotonicMs() >= deadline) return false;
    Sleep(5);
  }
  return true;
}

}  // namespace talvo
