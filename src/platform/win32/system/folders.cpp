#include "platform/folders.h"

#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace talvo {

namespace {

class Win32FileSystem final : public FileSystem {
 public:
  std::optional<Text> UserDataFolder() override {
    char path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE)) return std::nullopt;
    return Text(path);
  }

  Text Separator() const override { return "\\"; }

  bool FindEntry(const Text& path) override {
    WIN32_FIND_DATAA data;
    HANDLE found = FindFirstFileA(path.c_str(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    FindClose(found);
    return true;
  }

  bool CreateFolder(const Text& path) override {
    return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
  }

  std::optional<std::string> ReadWholeFile(const Text& path) override {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ::ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE) && read > 0)
      bytes.append(buffer, read);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
  }

  bool WriteWholeFile(const Text& path, const std::string& bytes) override {
    const Text fresh = path + ".new";
    HANDLE file = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (std::size_t at = 0; written && at < bytes.size();) {
      DWORD n = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
      written = WriteFile(file, bytes.data() + at, chunk, &n, nullptr) != FALSE && n > 0;
      at += n;
    }
    written = written && FlushFileBuffers(file) != FALSE;
    written = CloseHandle(file) != FALSE && written;
    // MOVEFILE_WRITE_THROUGH: the call returns once the move is on the disk.
    if (!written || !MoveFileExA(fresh.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DeleteFileA(fresh.c_str());
      return false;
    }
    return true;
  }

  bool RenameFile(const Text& from, const Text& to) override {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static Win32FileSystem fs;
  return fs;
}

}  // namespace talvo
