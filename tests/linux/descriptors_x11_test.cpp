// The real program's open descriptors: every one it opens itself is closed on exec, so a
// browser started from it (the translator's web-site label) inherits none of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/native_paths.h"

namespace talvo {
namespace {

namespace fs = std::filesystem;

// The "flags:" field of /proc/PID/fdinfo/FD, octal.
long Flags(const fs::path& fdinfo) {
  std::ifstream in(fdinfo);
  std::string key;
  while (in >> key)
    if (key == "flags:") {
      std::string value;
      in >> value;
      return std::stol(value, nullptr, 8);
    }
  return -1;
}

TEST(Descriptors, TheProgramOpensNoneThatAChildWouldInherit) {
  const fs::path data = testing::PrepareUserDataFolder();  // its own data folder
  // and runtime folder, so that no other copy on the display counts as already running
  setenv("XDG_RUNTIME_DIR", data.c_str(), 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only standard input, output and error reach the program from here.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    const std::string program = TALVO_PROGRAM;
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Up and polling: its X connections, the key mirror's thread and pipe, Qt's own.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const fs::path fdinfo = "/proc/" + std::to_string(child) + "/fdinfo";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(fdinfo)) {
    const int fd = std::stoi(entry.path().filename().string());
    if (fd <= 2) continue;
    ++seen;
    std::error_code error;
    const auto target = fs::read_symlink(
        "/proc/" + std::to_string(child) + "/fd/" + entry.path().filename().string(), error);
    EXPECT_TRUE(Flags(entry.path()) & O_CLOEXEC) << "descriptor " << fd << ": " << target;
  }
  EXPECT_GE(seen, 3) << "the program did not start";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(data);
}

}  // namespace
}  // namespace talvo
