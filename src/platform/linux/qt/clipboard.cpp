#include "platform/linux/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/linux/qt/ui_thread.h"
#include "platform/linux/system/session.h"
#include "platform/linux/wayland/clipboard.h"
#include "platform/linux/x11/selection.h"

namespace talvo {

QtClipboard::QtClipboard() : reader_(X11SelectionReader::Open()) {
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard) changes_.Note();
  });
}

QtClipboard::~QtClipboard() = default;

Text QtClipboard::ReadText() {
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
  return changes_.Stamp();
}

bool QtClipboard::WaitForChange(std::uint64_t changes, int timeoutMs) {
  return changes_.WaitForChange(changes, timeoutMs);
}

std::unique_ptr<Clipboard> OpenSessionClipboard() {
  if (IsWaylandSession())
    if (auto wayland = OpenWaylandClipboard()) return wayland;
  return std::make_unique<QtClipboard>();
}

}  // namespace talvo
