#pragma once

#include <windows.h>

#include <atomic>

#include "platform/clipboard.h"

namespace talvo {

// CF_TEXT of the system clipboard. The change count is the clipboard's sequence number;
// the time of the last change comes from a clipboard-format listener on the window that
// Listen() is given, which forwards WM_CLIPBOARDUPDATE to NoteChange().
class Win32Clipboard final : public Clipboard {
 public:
  Win32Clipboard();
  void Listen(HWND window);
  void NoteChange();

  Text ReadText() override;
  ClipboardStamp Stamp() override;
  bool WaitForChange(std::uint64_t changes, int timeoutMs) override;

 private:
  UINT excludeFormat_, viewerIgnoreFormat_;
  std::atomic<DWORD> notedSequence_{0};
  std::atomic<std::int64_t> lastChangeMs_;
};

}  // namespace talvo
