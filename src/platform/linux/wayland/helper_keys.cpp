#include "platform/linux/wayland/helper_keys.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/system/poll_thread.h"

namespace talvo {

namespace {

// The keys talvo-keys reports and the virtual keys each holds down.
struct KeyMapping {
  int code;
  std::uint8_t keys[2];
};
constexpr KeyMapping kMappings[] = {
    {KEY_LEFTCTRL, {17, 162}},   {KEY_RIGHTCTRL, {17, 163}}, {KEY_LEFTSHIFT, {16, 160}},
    {KEY_RIGHTSHIFT, {16, 161}}, {KEY_LEFTALT, {18, 164}},   {KEY_RIGHTALT, {18, 165}},
    {KEY_LEFTMETA, {91, 0}},  // only the left Super key is the Windows key
    {KEY_RIGHTMETA, {92, 0}},    {KEY_C, {67, 0}},
};

const KeyMapping* MappingOf(int code) {
  for (const KeyMapping& m : kMappings)
    if (m.code == code) return &m;
  return nullptr;
}

constexpr int kReadyTimeoutMs = 3000;

}  // namespace

void HelperKeyMirror::Feed(std::string_view bytes) {
  partial_.append(bytes);
  std::size_t start = 0, end;
  while ((end = partial_.find('\n', start)) != std::string::npos) {
    OnLine(std::string_view(partial_).substr(start, end - start));
    start = end + 1;
  }
  partial_.erase(0, start);
  if (partial_.size() > 64) partial_.clear();  // no line is that long
}

void HelperKeyMirror::OnLine(std::string_view line) {
  int code = -1, state = -1;
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return;
  const auto first = std::from_chars(line.data(), line.data() + space, code);
  const auto second = std::from_chars(line.data() + space + 1, line.data() + line.size(), state);
  if (first.ec != std::errc() || first.ptr != line.data() + space || second.ec != std::errc() ||
      second.ptr != line.data() + line.size() || (state != 0 && state != 1))
    return;
  const KeyMapping* mapping = MappingOf(code);
  if (!mapping) return;
  down_[code].store(state, std::memory_order_relaxed);
  if (state)
    for (std::uint8_t vk : mapping->keys)
      if (vk) tapped_[vk].store(1, std::memory_order_relaxed);
  listener_.Notify();
}

void HelperKeyMirror::ReleaseAll() {
  for (auto& key : down_) key.store(0, std::memory_order_relaxed);
}

void HelperKeyMirror::Sample(KeySample& out) {
  out.fill(0);
  for (const KeyMapping& m : kMappings) {
    if (!down_[m.code].load(std::memory_order_relaxed)) continue;
    for (std::uint8_t vk : m.keys)
      if (vk) out[vk] = static_cast<std::int16_t>(0x8000);
  }
  for (int vk = 1; vk < 256; ++vk)
    if (tapped_[vk].exchange(0, std::memory_order_relaxed))
      out[vk] = static_cast<std::int16_t>(out[vk] | 1);
}

std::string HelperPath() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without its own path the program cannot tell where its helper is: never a name that
  // the current folder or PATH would resolve.
  if (error || !self.is_absolute()) return {};
  const auto beside = self.parent_path() / "talvo-keys";
  if (std::filesystem::exists(beside, error)) return beside;
  return self.parent_path().parent_path() / "libexec" / "talvo" / "talvo-keys";
}

namespace {

class HelperKeyState final : public KeyStateSource {
 public:
  HelperKeyState(pid_t child, int out, std::function<std::unique_ptr<KeyStateSource>()> fallback)
      : child_(child), out_(out), fallback_(std::move(fallback)) {
    thread_.Start([this](int wake) { Run(wake); });
  }

  ~HelperKeyState() override {
    if (fallbackSource_) fallbackSource_->SetKeyEventHandler(nullptr);
    thread_.Stop();
    close(out_);  // the helper sees its output closed and ends
    for (int i = 0; i < 100 && waitpid(child_, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(child_, nullptr, WNOHANG) == 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }

  void SetKeyEventHandler(std::function<void()> onEvent) override {
    mirror_.SetKeyEventHandler(std::move(onEvent));
  }
  // Until the helper ends; then as the source that took over does.
  bool NotifiesKeyEvents() override {
    if (!ended_.load()) return true;
    std::call_once(fallbackOnce_, [this] { TakeOver(); });
    return fallbackSource_ && fallbackSource_->NotifiesKeyEvents();
  }

  void Sample(KeySample& out) override {
    if (!ended_.load()) return mirror_.Sample(out);
    std::call_once(fallbackOnce_, [this] { TakeOver(); });
    if (fallbackSource_)
      fallbackSource_->Sample(out);
    else
      out.fill(0);
  }

 private:
  // The source that takes over once the helper ended; its key events reach the same handler.
  void TakeOver() {
    std::fprintf(stderr, "talvo: talvo-keys ended; keys are read through XInput2 from now on\n");
    if (fallback_) fallbackSource_ = fallback_();
    if (fallbackSource_) fallbackSource_->SetKeyEventHandler([this] { mirror_.Notify(); });
  }

  void Run(int wake) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {wake, POLLIN, 0}};
    char buffer[512];
    for (;;) {
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      mirror_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    mirror_.ReleaseAll();
    ended_.store(true);
    mirror_.Notify();  // a sample now finds every key up, and the source that takes over
  }

  pid_t child_;
  int out_;
  HelperKeyMirror mirror_;
  std::atomic<bool> ended_{false};
  std::function<std::unique_ptr<KeyStateSource>()> fallback_;
  std::once_flag fallbackOnce_;
  std::unique_ptr<KeyStateSource> fallbackSource_;
  PollThread thread_;  // last: it ends before the rest goes
};

// The helper's first line on standard error within the time, or what there was.
std::string FirstLine(int fd) {
  std::string text;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
  char c;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    if (text.size() < 200) text += c;
  }
  return text;
}

}  // namespace

std::unique_ptr<KeyStateSource> OpenHelperKeyState(
    const std::string& path, std::string& whyNot,
    std::function<std::unique_ptr<KeyStateSource>()> fallback) {
  struct stat st {};
  if (path.empty() || path.front() != '/') {
    whyNot = "the keyboard helper's place is unknown (no /proc/self/exe)";
    return nullptr;
  }
  if (stat(path.c_str(), &st) != 0) {
    whyNot = path + " is not installed";
    return nullptr;
  }
  if (!(st.st_mode & S_ISGID)) {
    whyNot = path + " is not set-group-id (see the README)";
    return nullptr;
  }
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return nullptr;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  char* envp[] = {nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    whyNot = path + " could not be started";
    return nullptr;
  }
  const std::string first = FirstLine(err[0]);
  close(err[0]);
  if (first == "ready") return std::make_unique<HelperKeyState>(child, out[0], std::move(fallback));
  close(out[0]);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  whyNot = first.empty() ? path + " ended without serving" : first;
  return nullptr;
}

}  // namespace talvo
