#include "platform/linux/wayland/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/system/clipboard_changes.h"
#include "platform/linux/system/poll_thread.h"
#include "platform/linux/wayland/data_control_protocol.h"

namespace talvo {

namespace {

using namespace wayland;

constexpr int kOwnerTimeoutMs = 1000;         // for the owner to hand over its text
constexpr std::size_t kMaxBytes = 64u << 20;  // more is no text to translate

// Text formats in order of preference; all of them UTF-8 in practice.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                      "TEXT", "STRING"};
constexpr char kSecretHint[] = "x-kde-passwordManagerHint";

class WaylandClipboard final : public Clipboard {
 public:
  explicit WaylandClipboard(wl_display* display) : display_(display) {}
  ~WaylandClipboard() override;

  bool Connect();
  Text ReadText() override;
  ClipboardStamp Stamp() override;
  bool WaitForChange(std::uint64_t changes, int timeoutMs) override;

 private:
  static void Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static void DataOffer(void* self, wl_proxy* device, wl_proxy* offer);
  static void Selection(void* self, wl_proxy* device, wl_proxy* offer);
  static void Finished(void* self, wl_proxy* device);
  static void PrimarySelection(void* self, wl_proxy* device, wl_proxy* offer);
  static void OfferType(void* self, wl_proxy* offer, const char* mimeType);

  void DropOffer(wl_proxy* offer);  // with mutex_ held
  // The offer's data in that type; nothing when the offer is no longer the selection, when
  // its owner does not finish in time, or when it is too large.
  std::optional<std::string> Receive(wl_proxy* offer, const std::string& mimeType);
  void Run(int wake);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_proxy* manager_ = nullptr;
  wl_proxy* device_ = nullptr;
  const DataControlProtocol* protocol_ = nullptr;
  PollThread thread_;

  std::mutex mutex_;                                      // the offers
  std::map<wl_proxy*, std::vector<std::string>> offers_;  // announced, with their types
  wl_proxy* selection_ = nullptr;
  ClipboardChanges changes_;
};

template <typename Listener>
void Listen(wl_proxy* proxy, const Listener& listener, void* data) {
  wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)),
                        data);
}

void WaylandClipboard::Global(void* data, wl_registry* registry, std::uint32_t name,
                              const char* interface, std::uint32_t version) {
  auto* self = static_cast<WaylandClipboard*>(data);
  const std::string kind = interface;
  if (kind == "wl_seat" && !self->seat_) {
    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    return;
  }
  // The standard protocol before the wlroots one, where a compositor offers both.
  const DataControlProtocol* offered = nullptr;
  if (kind == ExtDataControl().manager().name) offered = &ExtDataControl();
  if (kind == WlrDataControl().manager().name && self->protocol_ != &ExtDataControl())
    offered = &WlrDataControl();
  if (!offered) return;
  if (self->manager_) wl_proxy_destroy(self->manager_);
  self->protocol_ = offered;
  const auto bound =
      std::min<std::uint32_t>(version, static_cast<std::uint32_t>(offered->version()));
  self->manager_ =
      static_cast<wl_proxy*>(wl_registry_bind(registry, name, &offered->manager(), bound));
}

void WaylandClipboard::DataOffer(void* data, wl_proxy*, wl_proxy* offer) {
  auto* self = static_cast<WaylandClipboard*>(data);
  std::lock_guard lock(self->mutex_);
  static const OfferListener offerListener = {OfferType};
  self->offers_[offer];
  Listen(offer, offerListener, self);
}

void WaylandClipboard::OfferType(void* data, wl_proxy* offer, const char* mimeType) {
  auto* self = static_cast<WaylandClipboard*>(data);
  std::lock_guard lock(self->mutex_);
  auto found = self->offers_.find(offer);
  if (found != self->offers_.end()) found->second.emplace_back(mimeType);
}

void WaylandClipboard::Selection(void* data, wl_proxy*, wl_proxy* offer) {
  auto* self = static_cast<WaylandClipboard*>(data);
  {
    std::lock_guard lock(self->mutex_);
    if (self->selection_ && self->selection_ != offer) self->DropOffer(self->selection_);
    self->selection_ = offer;
  }
  // The event carries no time: the change is stamped on arrival.
  self->changes_.Note();
}

void WaylandClipboard::PrimarySelection(void* data, wl_proxy*, wl_proxy* offer) {
  auto* self = static_cast<WaylandClipboard*>(data);
  std::lock_guard lock(self->mutex_);
  if (offer && offer != self->selection_) self->DropOffer(offer);
}

void WaylandClipboard::Finished(void* data, wl_proxy*) {
  // The seat went away: the clipboard reads as empty from now on.
  auto* self = static_cast<WaylandClipboard*>(data);
  std::lock_guard lock(self->mutex_);
  if (self->selection_) self->DropOffer(self->selection_);
  self->selection_ = nullptr;
}

void WaylandClipboard::DropOffer(wl_proxy* offer) {
  offers_.erase(offer);
  wl_proxy_marshal_flags(offer, kOfferDestroy, nullptr, wl_proxy_get_version(offer),
                         WL_MARSHAL_FLAG_DESTROY);
}

bool WaylandClipboard::Connect() {
  static const wl_registry_listener registryListener = {Global, GlobalRemove};
  static const DeviceListener deviceListener = {DataOffer, Selection, Finished, PrimarySelection};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &registryListener, this);
  if (wl_display_roundtrip(display_) < 0 || !seat_ || !manager_) return false;
  device_ = wl_proxy_marshal_flags(manager_, kGetDataDevice, &protocol_->device(),
                                   wl_proxy_get_version(manager_), 0, nullptr, seat_);
  if (!device_) return false;
  Listen(device_, deviceListener, this);
  // The current selection arrives at once.
  if (wl_display_roundtrip(display_) < 0) return false;
  return thread_.Start([this](int wake) { Run(wake); });
}

WaylandClipboard::~WaylandClipboard() {
  thread_.Stop();
  {
    std::lock_guard lock(mutex_);
    while (!offers_.empty()) DropOffer(offers_.begin()->first);
    selection_ = nullptr;
  }
  if (device_)
    wl_proxy_marshal_flags(device_, kDeviceDestroy, nullptr, wl_proxy_get_version(device_),
                           WL_MARSHAL_FLAG_DESTROY);
  if (manager_)
    wl_proxy_marshal_flags(manager_, kManagerDestroy, nullptr, wl_proxy_get_version(manager_),
                           WL_MARSHAL_FLAG_DESTROY);
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

void WaylandClipboard::Run(int wake) {
  pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {wake, POLLIN, 0}};
  for (;;) {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    if (poll(fds, 2, -1) < 0) {
      wl_display_cancel_read(display_);
      continue;
    }
    if (fds[1].revents || (fds[0].revents & (POLLERR | POLLHUP))) {
      wl_display_cancel_read(display_);
      return;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display_) < 0) return;  // the compositor went away
    } else {
      wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
  }
}

std::optional<std::string> WaylandClipboard::Receive(wl_proxy* offer, const std::string& mimeType) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    // Everything of one read comes from one offer: a new selection ends the read.
    if (!offer || selection_ != offer) {
      close(pipeFds[0]);
      close(pipeFds[1]);
      return std::nullopt;
    }
    wl_proxy_marshal_flags(offer, kReceive, nullptr, wl_proxy_get_version(offer), 0,
                           mimeType.c_str(), pipeFds[1]);
  }
  close(pipeFds[1]);  // the owner holds its copy
  wl_display_flush(display_);
  std::optional<std::string> bytes(std::in_place);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kOwnerTimeoutMs);
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd fd{pipeFds[0], POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
      bytes.reset();  // an owner that does not finish in time gives nothing
      break;
    }
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0) {
      bytes.reset();
      break;
    }
    if (n == 0) break;
    bytes->append(buffer, static_cast<std::size_t>(n));
    if (bytes->size() > kMaxBytes) {
      bytes.reset();
      break;
    }
  }
  close(pipeFds[0]);
  return bytes;
}

Text WaylandClipboard::ReadText() {
  std::vector<std::string> types;
  wl_proxy* offer = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto found = selection_ ? offers_.find(selection_) : offers_.end();
    if (found == offers_.end()) return Text();
    offer = selection_;
    types = found->second;
  }
  const auto has = [&](const char* type) {
    return std::find(types.begin(), types.end(), type) != types.end();
  };
  // Password managers mark their secrets so that clipboard tools leave them alone. A mark
  // that cannot be read (refused, too slow) counts as secret.
  if (has(kSecretHint)) {
    std::optional<std::string> hint = Receive(offer, kSecretHint);
    if (!hint) return Text();
    while (!hint->empty() && std::strchr(" \t\r\n", hint->back())) hint->pop_back();
    if (*hint == "secret") return Text();
  }
  for (const char* type : kTextTypes)
    if (has(type)) return Receive(offer, type).value_or(Text());
  return Text();
}

ClipboardStamp WaylandClipboard::Stamp() {
  return changes_.Stamp();
}

bool WaylandClipboard::WaitForChange(std::uint64_t changes, int timeoutMs) {
  return changes_.WaitForChange(changes, timeoutMs);
}

}  // namespace

std::unique_ptr<Clipboard> OpenWaylandClipboard() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  auto clipboard = std::make_unique<WaylandClipboard>(display);
  if (!clipboard->Connect()) return nullptr;
  return clipboard;
}

}  // namespace talvo
