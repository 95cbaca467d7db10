// Starting the real program twice on one display: the second start shows the first one's
// window and ends with 0; a first program that crashed does not keep the next from running.
#include <gtest/gtest.h>
// Before Xlib, whose macros would break Qt's headers.
#include "platform/linux/app/single_instance.h"
// After gtest: Xlib's macros would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/native_paths.h"

namespace talvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program, on the test's display spelt another way if given, and without the runtime
// folder's variable if asked.
pid_t Start(const std::string& display = "", bool withoutRuntimeVariable = false) {
  const pid_t child = fork();
  if (child == 0) {
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (withoutRuntimeVariable) unsetenv("XDG_RUNTIME_DIR");
    const std::string program = TALVO_PROGRAM;
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The exit status within the time, or -1.
int WaitFor(pid_t child, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// Windows of other programs may go between listing and reading them: such errors are
// expected here, not fatal.
int IgnoreXErrors(::Display*, XErrorEvent*) {
  return 0;
}

class Display11 {
 public:
  Display11() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }
  ~Display11() {
    if (d_) XCloseDisplay(d_);
  }
  ::Display* get() const { return d_; }

  // The managed windows whose title is the quick window's.
  std::vector<Window> QuickWindows() {
    std::vector<Window> found;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d_, DefaultRootWindow(d_), XInternAtom(d_, "_NET_CLIENT_LIST", False), 0,
                       1024, False, XA_WINDOW, &type, &format, &count, &after, &data);
    const auto* windows = reinterpret_cast<const Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      unsigned char* name = nullptr;
      unsigned long n = 0;
      XGetWindowProperty(d_, windows[i], XInternAtom(d_, "_NET_WM_NAME", False), 0, 256, False,
                         XInternAtom(d_, "UTF8_STRING", False), &type, &format, &n, &after, &name);
      if (name &&
          std::string(reinterpret_cast<char*>(name)).find("快捷翻译窗口") != std::string::npos)
        found.push_back(windows[i]);
      if (name) XFree(name);
    }
    if (data) XFree(data);
    return found;
  }

  // WM_STATE: 1 normal, 3 iconic, 0 withdrawn or unknown.
  long State(Window w) {
    const Atom wmState = XInternAtom(d_, "WM_STATE", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d_, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data);
    const long state = count > 0 ? reinterpret_cast<long*>(data)[0] : 0;
    if (data) XFree(data);
    return state;
  }

 private:
  ::Display* d_;
};

template <typename Done>
bool Within(std::chrono::milliseconds limit, Done done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

TEST(SingleInstance, ASecondStartShowsTheFirstAndEnds) {
  Display11 x;
  ASSERT_NE(x.get(), nullptr) << "needs an X display";
  const fs::path data = testing::PrepareUserDataFolder();
  const fs::path runtime = data / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  // Whatever the checks find, no program outlives the test.
  struct Children {
    std::vector<pid_t> pids;
    ~Children() {
      for (const pid_t pid : pids) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } children;
  // Windows of programs that earlier tests ended may still be on their way out.
  ASSERT_TRUE(Within(5s, [&] { return x.QuickWindows().empty(); }));
  const pid_t first = Start();
  children.pids.push_back(first);
  ASSERT_TRUE(Within(10s, [&] { return x.QuickWindows().size() == 1; }));
  std::this_thread::sleep_for(1s);  // placed and centred
  const Window window = x.QuickWindows().at(0);
  XIconifyWindow(x.get(), window, DefaultScreen(x.get()));
  XFlush(x.get());
  ASSERT_TRUE(Within(3s, [&] { return x.State(window) == IconicState; }));

  // The same display spelt another way, and a start without the runtime folder's variable.
  const std::string display = std::getenv("DISPLAY");
  const pid_t second = Start("unix" + display + ".0", true);
  const int secondExit = WaitFor(second, 5s);
  if (secondExit == -1) children.pids.push_back(second);
  EXPECT_EQ(secondExit, 0);
  EXPECT_TRUE(Within(3s, [&] { return x.State(window) == NormalState; }));
  EXPECT_EQ(x.QuickWindows().size(), 1u);

  // A first program that crashed leaves its files behind, but no lock.
  kill(first, SIGKILL);
  EXPECT_TRUE(Within(3s, [&] { return x.QuickWindows().empty(); }));
  const pid_t third = Start();
  children.pids.push_back(third);
  EXPECT_TRUE(Within(10s, [&] { return x.QuickWindows().size() == 1; }));
  EXPECT_EQ(WaitFor(third, 500ms), -1) << "it ran on";
  unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(data);
}

TEST(SingleInstance, OneDisplayHasOneNameHoweverSpelt) {
  const struct {
    const char* display;
    const char* identity;
  } cases[] = {
      {":91", ":91"},
      {":91.0", ":91"},
      {"unix:91", ":91"},
      {"unix:91.1", ":91"},
      {":091", ":91"},
      {"host:91.0", "host:91"},
      {"localhost:10", "localhost:10"},
      {"", ""},
      {"no display", "no display"},
      {":x", ":x"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayIdentity(c.display), c.identity) << c.display;
}

// A first copy that holds the lock but no longer accepts (its socket's queue full): a second
// start says so and ends, instead of waiting in connect().
TEST(SingleInstance, ASecondStartDoesNotWaitForAFirstThatDoesNotAnswer) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "needs an X display";
  const std::string base = SingleInstanceBase(display);
  ASSERT_FALSE(base.empty());
  const int lock = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << "another copy runs on the test's display";
  const std::string path = base + ".sock";
  unlink(path.c_str());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<int> queued;
  for (int i = 0; i < 8; ++i) {
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    queued.push_back(s);
  }

  const pid_t second = Start();
  const int exit = WaitFor(second, 5s);
  if (exit == -1) {
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
  }
  EXPECT_EQ(exit, 0);
  for (const int s : queued) close(s);
  close(listener);
  unlink(path.c_str());
  close(lock);
}

}  // namespace
}  // namespace talvo
