#include "platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace talvo {

namespace {

void MakeMissingFolders(const Text& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const Text level = path.substr(0, slash);
    if (!level.empty() && level.back() != '/') mkdir(level.c_str(), 0700);  // EEXIST is fine
    if (slash == Text::npos) break;
  }
}

class LinuxFileSystem final : public FileSystem {
 public:
  // On a fresh account the XDG data folder may not exist yet: it is made, with every
  // missing folder above it, private to the user as the XDG base-directory rules ask.
  std::optional<Text> UserDataFolder() override {
    Text folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
      folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
      folder = Text(home) + "/.local/share";
    else
      return std::nullopt;
    MakeMissingFolders(folder);
    return folder;
  }

  Text Separator() const override { return "/"; }

  bool FindEntry(const Text& path) override {
    // Search the parent directory for the last component, as a file search does; a path
    // with a trailing separator has an empty last component and matches nothing.
    const auto slash = path.rfind('/');
    const Text name = slash == Text::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;
    const Text parent =
        slash == Text::npos ? Text(".") : (slash == 0 ? Text("/") : path.substr(0, slash));
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(parent.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get()))
      if (name == entry->d_name) return true;
    return false;
  }

  bool CreateFolder(const Text& path) override { return mkdir(path.c_str(), 0755) == 0; }

  std::optional<std::string> ReadWholeFile(const Text& path) override {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fd);
        if (n < 0) return std::nullopt;
        return bytes;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }

  bool WriteWholeFile(const Text& path, const std::string& bytes) override {
    const Text fresh = path + ".new";
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t at = 0; written && at < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      written = n > 0;
      if (written) at += static_cast<std::size_t>(n);
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(fresh.c_str(), path.c_str()) != 0) {
      unlink(fresh.c_str());
      return false;
    }
    // The rename itself reaches the disk with its folder.
    const auto slash = path.rfind('/');
    const Text folder = slash == Text::npos ? Text(".") : path.substr(0, slash + 1);
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return true;
  }

  bool RenameFile(const Text& from, const Text& to) override {
    return rename(from.c_str(), to.c_str()) == 0;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static LinuxFileSystem fs;
  return fs;
}

}  // namespace talvo
