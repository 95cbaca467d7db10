#pragma once

#include <QObject>
#include <memory>

#include "platform/clipboard.h"
#include "platform/linux/system/clipboard_changes.h"

namespace talvo {

class X11SelectionReader;

// The CLIPBOARD selection as UTF-8 text, read on an X connection of its own (or, without
// one, handed to the user-interface thread, to which QClipboard belongs). QClipboard's
// change signal (XFixes selection notifications under X11) keeps the change count and time.
class QtClipboard final : public QObject, public Clipboard {
 public:
  // On the user-interface thread.
  QtClipboard();
  ~QtClipboard() override;

  Text ReadText() override;
  ClipboardStamp Stamp() override;
  bool WaitForChange(std::uint64_t changes, int timeoutMs) override;

 private:
  std::unique_ptr<X11SelectionReader> reader_;
  ClipboardChanges changes_;
};

// The clipboard of the session: in a Wayland session whose compositor offers a data-control
// protocol, the Wayland clipboard through it (XWayland sees the Wayland clipboard only while
// one of its windows has the focus); else QtClipboard. On the user-interface thread.
std::unique_ptr<Clipboard> OpenSessionClipboard();

}  // namespace talvo
