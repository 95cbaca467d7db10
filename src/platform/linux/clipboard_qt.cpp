#include "platform/linux/clipboard_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/linux/session_linux.h"
#include "platform/linux/ui_thread.h"
#include "platform/linux/wayland/wayland_clipboard.h"
#include "platform/linux/x11_selection.h"

namespace talvo {

QtClipboard::QtClipboard()
    : wayland_(IsWaylandSession() ? OpenWaylandClipboard() : nullptr),
      reader_(wayland_ ? nullptr : X11SelectionReader::Open()) {
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
    if (mode != QClipboard::Clipboard) return;
    {
      std::lock_guard lock(mutex_);
      ++stamp_.changes;
      stamp_.lastChangeMs = MonotonicMs();
    }
    changed_.notify_all();
  });
}

QtClipboard::~QtClipboard() = default;

Text QtClipboard::ReadText() {
  if (wayland_) return wayland_->ReadText();
  // The own connection answers without a detour through the user-interface thread.
  if (reader_) return reader_->ReadText();
  return OnThreadOf(this, [] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return Text();
    // Password managers mark their secrets so that clipboard tools leave them alone.
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    if (data->hasFormat(hint) && data->data(hint).trimmed() == "secret") return Text();
    return Text(data->text().toStdString());
  });
}

ClipboardStamp QtClipboard::Stamp() {
  if (wayland_) return wayland_->Stamp();
  std::lock_guard lock(mutex_);
  return stamp_;
}

bool QtClipboard::WaitForChange(std::uint64_t changes, int timeoutMs) {
  if (wayland_) return wayland_->WaitForChange(changes, timeoutMs);
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return stamp_.changes != changes; });
}

}  // namespace talvo
