// The data-control client against a compositor of our own, in this process, that speaks the
// standard ext-data-control-v1 (sway 1.7 offers only the wlroots protocol, which the sway
// session test covers), and the shape of both protocols' descriptions.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wayland-server.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/linux/wayland/clipboard.h"
#include "platform/linux/wayland/data_control_protocol.h"

namespace talvo {
namespace {

using namespace wayland;
namespace fs = std::filesystem;

std::vector<std::string> Names(const wl_message* messages, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(messages[i].name);
  return names;
}

TEST(DataControlProtocol, BothDescriptionsHaveTheSameShape) {
  for (const DataControlProtocol* p : {&ExtDataControl(), &WlrDataControl()}) {
    const std::string prefix = p == &ExtDataControl() ? "ext" : "zwlr";
    EXPECT_EQ(p->manager().name, prefix + "_data_control_manager_v1");
    EXPECT_EQ(p->offer().name, prefix + "_data_control_offer_v1");
    EXPECT_EQ(Names(p->manager().methods, p->manager().method_count),
              (std::vector<std::string>{"create_data_source", "get_data_device", "destroy"}));
    EXPECT_EQ(Names(p->device().methods, p->device().method_count),
              (std::vector<std::string>{"set_selection", "destroy", "set_primary_selection"}));
    EXPECT_EQ(
        Names(p->device().events, p->device().event_count),
        (std::vector<std::string>{"data_offer", "selection", "finished", "primary_selection"}));
    EXPECT_EQ(Names(p->source().events, p->source().event_count),
              (std::vector<std::string>{"send", "cancelled"}));
    EXPECT_EQ(Names(p->offer().methods, p->offer().method_count),
              (std::vector<std::string>{"receive", "destroy"}));
    // What new objects and object arguments are.
    EXPECT_EQ(p->manager().methods[kGetDataDevice].types[0], &p->device());
    EXPECT_STREQ(p->manager().methods[kGetDataDevice].types[1]->name, "wl_seat");
    EXPECT_EQ(p->manager().methods[kCreateDataSource].types[0], &p->source());
    EXPECT_EQ(p->device().events[0].types[0], &p->offer());
    EXPECT_EQ(p->device().methods[kSetSelection].types[0], &p->source());
    EXPECT_STREQ(p->offer().methods[kReceive].signature, "sh");
  }
  EXPECT_EQ(ExtDataControl().version(), 1);
  EXPECT_STREQ(ExtDataControl().device().events[3].signature, "?o");
  EXPECT_EQ(WlrDataControl().version(), 2);
  EXPECT_STREQ(WlrDataControl().device().events[3].signature, "2?o");  // came with version 2
}

// A compositor offering a seat and ext-data-control-v1, whose clipboard the test sets.
class ExtCompositor {
 public:
  ExtCompositor() {
    runtime_ = fs::temp_directory_path() / ("talvo-wl-" + std::to_string(getpid()));
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    display_ = wl_display_create();
    socket_ = wl_display_add_socket_auto(display_);
    wl_global_create(display_, &wl_seat_interface, 1, this, BindSeat);
    wl_global_create(display_, &ExtDataControl().manager(), 1, this, BindManager);
    thread_ = std::thread([this] {
      wl_event_loop* loop = wl_display_get_event_loop(display_);
      while (!stop_) {
        wl_event_loop_dispatch(loop, 10);
        Announce();
        wl_display_flush_clients(display_);
      }
    });
  }
  ~ExtCompositor() {
    stop_ = true;
    thread_.join();
    for (const int fd : heldFds_) close(fd);
    wl_display_destroy_clients(display_);
    wl_display_destroy(display_);
    fs::remove_all(runtime_);
  }
  const char* socket() const { return socket_; }

  // A client copies: the text as UTF-8 text, with the password manager's mark or without.
  void Copy(const std::string& text, bool secret) {
    std::lock_guard lock(mutex_);
    text_ = text;
    secret_ = secret;
    pending_ = true;
  }
  // How the owner answers a request for the mark: with this text, or never (nullopt).
  void AnswerMarkWith(std::optional<std::string> answer) {
    std::lock_guard lock(mutex_);
    markAnswer_ = std::move(answer);
  }
  // When the mark is asked for, another client copies this first (and the mark's answer
  // comes a moment later).
  void CopyWhenMarkIsAsked(const std::string& text, bool secret) {
    std::lock_guard lock(mutex_);
    copyOnMark_ = {text, secret};
  }
  // Until the compositor has taken the copy in.
  void WaitTakenIn() {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (!pending_) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  static void BindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
  }
  static void Destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
  static void Ignore(wl_client*, wl_resource*, wl_resource*) {}
  static void CreateSource(wl_client*, wl_resource*, std::uint32_t) {}
  static void GetDevice(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
    static const void* const device[] = {reinterpret_cast<const void*>(Ignore),
                                         reinterpret_cast<const void*>(Destroy),
                                         reinterpret_cast<const void*>(Ignore)};
    auto* self = static_cast<ExtCompositor*>(wl_resource_get_user_data(manager));
    wl_resource* resource = wl_resource_create(client, &ExtDataControl().device(), 1, id);
    wl_resource_set_implementation(resource, device, self, [](wl_resource* r) {
      auto* s = static_cast<ExtCompositor*>(wl_resource_get_user_data(r));
      std::erase(s->devices_, r);
    });
    self->devices_.push_back(resource);
    self->Offer(resource);  // the current selection, at once
  }
  static void BindManager(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const void* const manager[] = {reinterpret_cast<const void*>(CreateSource),
                                          reinterpret_cast<const void*>(GetDevice),
                                          reinterpret_cast<const void*>(Destroy)};
    wl_resource* resource =
        wl_resource_create(client, &ExtDataControl().manager(), static_cast<int>(version), id);
    wl_resource_set_implementation(resource, manager, data, nullptr);
  }
  static void Receive(wl_client*, wl_resource* offer, const char* mimeType, std::int32_t fd) {
    auto* self = static_cast<ExtCompositor*>(wl_resource_get_user_data(offer));
    const bool mark = std::strcmp(mimeType, "x-kde-passwordManagerHint") == 0;
    std::optional<std::string> content;
    std::optional<std::pair<std::string, bool>> copy;
    {
      std::lock_guard lock(self->mutex_);
      content = mark ? self->markAnswer_ : self->offerText_.at(offer);
      if (mark) copy = std::exchange(self->copyOnMark_, std::nullopt);
    }
    if (copy) {
      self->Copy(copy->first, copy->second);
      self->Announce();
      wl_display_flush_clients(self->display_);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!content) {
      self->heldFds_.push_back(fd);  // silent: the pipe stays open, nothing comes
      return;
    }
    if (write(fd, content->data(), content->size()) < 0) ADD_FAILURE() << "write";
    close(fd);
  }

  void Offer(wl_resource* device) {
    static const void* const offerImpl[] = {reinterpret_cast<const void*>(Receive),
                                            reinterpret_cast<const void*>(Destroy)};
    if (shown_.empty()) return wl_resource_post_event(device, 1, nullptr);
    wl_resource* offer =
        wl_resource_create(wl_resource_get_client(device), &ExtDataControl().offer(), 1, 0);
    wl_resource_set_implementation(offer, offerImpl, this, nullptr);
    {
      std::lock_guard lock(mutex_);
      offerText_[offer] = shown_;  // what this offer gives, whatever comes later
    }
    wl_resource_post_event(device, 0, offer);
    for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING"})
      wl_resource_post_event(offer, 0, type);
    if (shownSecret_) wl_resource_post_event(offer, 0, "x-kde-passwordManagerHint");
    wl_resource_post_event(device, 1, offer);
  }
  void Announce() {
    {
      std::lock_guard lock(mutex_);
      if (!pending_) return;
      pending_ = false;
      shown_ = text_;
      shownSecret_ = secret_;
    }
    for (wl_resource* device : devices_) Offer(device);
  }

  fs::path runtime_;
  wl_display* display_;
  const char* socket_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::vector<wl_resource*> devices_;  // the compositor thread's
  std::mutex mutex_;
  std::string text_, shown_;
  bool secret_ = false, shownSecret_ = false, pending_ = false;
  std::map<wl_resource*, std::string> offerText_;
  std::optional<std::string> markAnswer_ = "secret\n";
  std::optional<std::pair<std::string, bool>> copyOnMark_;
  std::vector<int> heldFds_;  // the compositor thread's
};

TEST(ExtDataControl, TheClientReadsCountsAndHonoursTheSecretMark) {
  ExtCompositor compositor;
  ASSERT_NE(compositor.socket(), nullptr);
  setenv("WAYLAND_DISPLAY", compositor.socket(), 1);
  compositor.Copy("first 中文", false);
  compositor.WaitTakenIn();
  // The clipboard as it is when the program starts.
  auto clipboard = OpenWaylandClipboard();
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->ReadText(), "first 中文");

  ClipboardStamp before = clipboard->Stamp();
  compositor.Copy("hunter2", true);
  ASSERT_TRUE(clipboard->WaitForChange(before.changes, 5000));
  EXPECT_EQ(clipboard->ReadText(), "");
  before = clipboard->Stamp();
  compositor.Copy("second", false);
  ASSERT_TRUE(clipboard->WaitForChange(before.changes, 5000));
  EXPECT_EQ(clipboard->Stamp().changes, before.changes + 1);
  EXPECT_GE(clipboard->Stamp().lastChangeMs, before.lastChangeMs);
  EXPECT_EQ(clipboard->ReadText(), "second");
  clipboard.reset();
  unsetenv("WAYLAND_DISPLAY");
}

// A mark that cannot be read counts as secret; a mark that is not "secret" lets the text be
// read; and all of one read comes from one offer, even when another client copies meanwhile.
TEST(ExtDataControl, TheMarkAndTheTextComeFromOneOfferAndAnUnreadableMarkIsSecret) {
  ExtCompositor compositor;
  ASSERT_NE(compositor.socket(), nullptr);
  setenv("WAYLAND_DISPLAY", compositor.socket(), 1);
  compositor.Copy("start", false);
  compositor.WaitTakenIn();
  auto clipboard = OpenWaylandClipboard();
  ASSERT_NE(clipboard, nullptr);
  const auto copy = [&](const std::string& text, bool marked) {
    const std::uint64_t before = clipboard->Stamp().changes;
    compositor.Copy(text, marked);
    return clipboard->WaitForChange(before, 5000);
  };

  compositor.AnswerMarkWith("public\n");
  ASSERT_TRUE(copy("a note", true));
  EXPECT_EQ(clipboard->ReadText(), "a note");

  compositor.AnswerMarkWith(std::nullopt);  // never answered
  ASSERT_TRUE(copy("hunter2", true));
  EXPECT_EQ(clipboard->ReadText(), "");

  // The mark read is the old offer's; the password copied meanwhile is not read under it.
  compositor.AnswerMarkWith("public\n");
  compositor.CopyWhenMarkIsAsked("hunter3", false);
  ASSERT_TRUE(copy("a second note", true));
  EXPECT_EQ(clipboard->ReadText(), "");
  // The next read is the new offer's alone.
  EXPECT_EQ(clipboard->ReadText(), "hunter3");
  clipboard.reset();
  unsetenv("WAYLAND_DISPLAY");
}

TEST(ExtDataControl, NoCompositorNoClipboard) {
  setenv("WAYLAND_DISPLAY", "talvo-no-such-display", 1);
  EXPECT_EQ(OpenWaylandClipboard(), nullptr);
  unsetenv("WAYLAND_DISPLAY");
}

}  // namespace
}  // namespace talvo
