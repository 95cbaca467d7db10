// Starting the real program twice on one display: the second start shows the first one's
// window and ends with 0; a first program that crashed does not keep the next from running.
#include <gtest/gtest.h>
// After gtest: Xlib's macros would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/native_paths.h"

namespace talvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t Start() {
  const pid_t child = fork();
  if (child == 0) {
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

  const pid_t second = Start();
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

}  // namespace
}  // namespace talvo
