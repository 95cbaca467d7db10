// Fakes of the platform seams for tests of the portable core.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/folders.h"
#include "platform/keys.h"
#include "platform/threads.h"
#include "platform/timer.h"

namespace talvo::testing {

enum class Key { Up, Down, Tapped };

class FakeKeys final : public KeyStateSource {
 public:
  void Set(int vk, Key state) { state_[vk] = state; }
  void ReleaseAll() { state_.clear(); }
  void Sample(KeySample& out) override {
    out.fill(0);
    for (auto [vk, state] : state_)
      out[vk] = state == Key::Down     ? static_cast<std::int16_t>(0x8000)
                : state == Key::Tapped ? 1
                                       : 0;
    ++samples;
  }
  // With notifies, a source fed by key events: Event() is one.
  void SetKeyEventHandler(std::function<void()> onEvent) override { handler = std::move(onEvent); }
  bool NotifiesKeyEvents() override { return notifies; }
  void Event(int vk, Key state) {
    Set(vk, state);
    if (handler) handler();
  }
  int samples = 0;
  bool notifies = false;
  std::function<void()> handler;

 private:
  std::map<int, Key> state_;
};

class FakeTimer final : public UiTimer {
 public:
  struct Start {
    std::uint32_t id;
    int period;
  };
  void StartPeriodic(std::uint32_t id, int period, std::function<void()> tick) override {
    starts.push_back({id, period});
    ticks.push_back(std::move(tick));
  }
  void Tick() {
    if (paused) return;  // a resting timer has no ticks
    for (auto& t : ticks) t();
  }
  void Pause(std::uint32_t) override {
    paused = true;
    ++pauses;
  }
  void Resume(std::uint32_t) override {
    paused = false;
    ++resumes;
  }
  bool paused = false;
  int pauses = 0, resumes = 0;
  std::vector<Start> starts;
  std::vector<std::function<void()>> ticks;
};

// Keeps the work of every "thread" so a test decides when (and whether) it runs.
class FakeThreads final : public ThreadStarter {
 public:
  bool StartDetached(std::function<void()> work) override {
    if (refuse) return false;
    pending.push_back(std::move(work));
    return true;
  }
  void RunAll() {
    auto work = std::move(pending);
    pending.clear();
    for (auto& w : work) w();
  }
  bool refuse = false;
  std::vector<std::function<void()>> pending;
};

class FakeFileSystem final : public FileSystem {
 public:
  std::optional<Text> UserDataFolder() override { return special; }
  Text Separator() const override { return "\\"; }
  bool FindEntry(const Text& path) override {
    searches.push_back(path);
    return found.count(path) > 0;
  }
  bool CreateFolder(const Text& path) override {
    created.push_back(path);
    return existing.insert(path).second;
  }
  std::optional<std::string> ReadWholeFile(const Text& path) override {
    if (unreadable.count(path)) return std::nullopt;
    const auto file = files.find(path);
    if (file == files.end()) return std::nullopt;
    return file->second;
  }
  bool WriteWholeFile(const Text& path, const std::string& bytes) override {
    if (full) return false;  // the disk is full: the old file stays
    files[path] = bytes;
    return true;
  }
  bool RenameFile(const Text& from, const Text& to) override {
    const auto file = files.find(from);
    if (file == files.end()) return false;
    files[to] = file->second;
    files.erase(file);
    unreadable.erase(from);
    return true;
  }
  std::optional<Text> special = Text("C:\\Users\\u\\AppData\\Roaming");
  std::map<Text, std::string> files;
  std::set<Text> unreadable;
  bool full = false;
  std::set<Text> existing, found;
  std::vector<Text> searches, created;
};

}  // namespace talvo::testing
