#pragma once

#include <QObject>
#include <condition_variable>
#include <mutex>

#include "platform/clipboard.h"

namespace talvo {

// The CLIPBOARD selection as UTF-8 text. QClipboard belongs to the user-interface thread,
// so reads from other threads are handed to it; its change signal (XFixes selection
// notifications under X11) keeps the change count and time.
class QtClipboard final : public QObject, public Clipboard {
 public:
  // On the user-interface thread.
  QtClipboard();

  Text ReadText() override;
  ClipboardStamp Stamp() override;
  bool WaitForChange(std::uint64_t changes, int timeoutMs) override;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  ClipboardStamp stamp_;
};

}  // namespace talvo
