#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>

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
};

}  // namespace

FileSystem& SystemFileSystem() {
  static LinuxFileSystem fs;
  return fs;
}

}  // namespace talvo
