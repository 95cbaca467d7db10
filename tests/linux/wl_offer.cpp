// A native Wayland application copying: takes the Wayland clipboard with a text, offered as
// UTF-8 text and, with --secret, with a password manager's mark, and serves it until another
// client takes the clipboard. Uses the compositor's data-control protocol.
// Usage: talvo_wl_offer [--secret] TEXT
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/wayland/data_control_protocol.h"

namespace {

using namespace talvo::wayland;

struct State {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  const DataControlProtocol* protocol = nullptr;
  std::string text;
  bool secret = false;
  bool done = false;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  auto* state = static_cast<State*>(data);
  const std::string kind = interface;
  if (kind == "wl_seat" && !state->seat)
    state->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  for (const DataControlProtocol* p : {&ExtDataControl(), &WlrDataControl()}) {
    if (kind == p->manager().name && !state->manager) {
      state->protocol = p;
      state->manager = static_cast<wl_proxy*>(wl_registry_bind(
          registry, name, &p->manager(), std::min<std::uint32_t>(version, p->version())));
    }
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

void Send(void* data, wl_proxy*, const char* mimeType, std::int32_t fd) {
  const auto* state = static_cast<State*>(data);
  const std::string content =
      std::strcmp(mimeType, "x-kde-passwordManagerHint") == 0 ? "secret" : state->text;
  if (write(fd, content.data(), content.size()) < 0) std::perror("talvo_wl_offer: write");
  close(fd);
}

void Cancelled(void* data, wl_proxy*) {
  static_cast<State*>(data)->done = true;
}

}  // namespace

int main(int argc, char** argv) {
  State state;
  int at = 1;
  if (at < argc && std::strcmp(argv[at], "--secret") == 0) {
    state.secret = true;
    ++at;
  }
  if (at + 1 != argc) {
    std::fprintf(stderr, "usage: talvo_wl_offer [--secret] TEXT\n");
    return 2;
  }
  state.text = argv[at];
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  static const wl_registry_listener registryListener = {Global, GlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &state);
  wl_display_roundtrip(display);
  if (!state.seat || !state.manager) {
    std::fprintf(stderr, "talvo_wl_offer: no data-control protocol\n");
    return 1;
  }
  const auto version = wl_proxy_get_version(state.manager);
  wl_proxy* source = wl_proxy_marshal_flags(state.manager, kCreateDataSource,
                                            &state.protocol->source(), version, 0, nullptr);
  static const SourceListener sourceListener = {Send, Cancelled};
  wl_proxy_add_listener(
      source, reinterpret_cast<void (**)(void)>(const_cast<SourceListener*>(&sourceListener)),
      &state);
  std::vector<const char*> types = {"text/plain;charset=utf-8", "UTF8_STRING"};
  if (state.secret) types.push_back("x-kde-passwordManagerHint");
  for (const char* type : types)
    wl_proxy_marshal_flags(source, kSourceOffer, nullptr, version, 0, type);
  wl_proxy* device = wl_proxy_marshal_flags(
      state.manager, kGetDataDevice, &state.protocol->device(), version, 0, nullptr, state.seat);
  wl_proxy_marshal_flags(device, kSetSelection, nullptr, version, 0, source);
  wl_display_roundtrip(display);
  // Ready: whoever started it may go on.
  std::printf("offered\n");
  std::fflush(stdout);
  while (!state.done && wl_display_dispatch(display) >= 0) {
  }
  wl_display_disconnect(display);
  return 0;
}
