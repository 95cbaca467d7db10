#include "support/native_paths.h"

#include <cstdlib>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>
#else
#include <dirent.h>
#include <unistd.h>

#include <climits>
#endif

namespace talvo::testing {

std::filesystem::path PrepareUserDataFolder() {
#ifdef _WIN32
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, TRUE)) return {};
  return std::filesystem::path(path);
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "talvo-xdg-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  return std::filesystem::path(pattern);
#endif
}

int ThreadCount() {
  int n = 0;
#ifdef _WIN32
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    n += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
#else
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) n += entry->d_name[0] != '.';
    closedir(tasks);
  }
#endif
  return n;
}

int ThreadsNamed(const char* name) {
  int n = 0;
#ifndef _WIN32
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
      std::string line;
      n += std::getline(comm, line) && line == name;
    }
    closedir(tasks);
  }
#else
  (void)name;
#endif
  return n;
}

std::string SiblingPath(const std::string& name) {
#ifdef _WIN32
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self);
#else
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
#endif
  return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

}  // namespace talvo::testing
