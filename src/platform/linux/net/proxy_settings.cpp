#include "platform/linux/net/proxy_settings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/folders.h"

extern char** environ;

namespace talvo {

namespace {

// What gsettings prints for GNOME's proxy mode, or "" when it is not installed.
std::string GnomeProxyMode() {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* const argv[] = {const_cast<char*>("gsettings"), const_cast<char*>("get"),
                        const_cast<char*>("org.gnome.system.proxy"), const_cast<char*>("mode"),
                        nullptr};
  pid_t child = 0;
  const bool started = posix_spawnp(&child, "gsettings", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string printed;
  if (started) {
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0 && printed.size() < 256;)
      printed.append(buffer, static_cast<std::size_t>(n));
    waitpid(child, nullptr, 0);
  }
  close(out[0]);
  return printed;
}

std::string KdeSettings() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string folder = config && *config ? config
                             : home            ? std::string(home) + "/.config"
                                               : "";
  if (folder.empty()) return {};
  return SystemFileSystem().ReadWholeFile(folder + "/kioslaverc").value_or(std::string());
}

}  // namespace

bool EnvironmentValueNamesPac(const char* value) {
  if (!value) return false;
  const std::string v = value;
  return v.rfind("pac+", 0) == 0 || v.rfind("wpad:", 0) == 0;
}

bool GnomeModeNamesPac(const std::string& printed) {
  // "auto": a PAC address, or WPAD when the address is empty.
  return printed.find("'auto'") != std::string::npos;
}

bool KdeSettingsNamePac(const std::string& kioslaverc) {
  // [Proxy Settings] ProxyType: 2 a PAC script, 3 WPAD.
  bool section = false;
  std::istringstream lines(kioslaverc);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      section = line == "[Proxy Settings]";
      continue;
    }
    if (!section || line.rfind("ProxyType", 0) != 0) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string value = line.substr(line.find_first_not_of(' ', equals + 1));
    return value == "2" || value == "3";
  }
  return false;
}

bool EnvironmentNamesPac() {
  for (const char* name :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    if (EnvironmentValueNamesPac(std::getenv(name))) return true;
  return false;
}

bool DesktopNamesPac() {
  return KdeSettingsNamePac(KdeSettings()) || GnomeModeNamesPac(GnomeProxyMode());
}

}  // namespace talvo
