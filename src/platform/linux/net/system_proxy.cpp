#include "platform/linux/net/system_proxy.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/linux/net/proxy_settings.h"
#include "platform/linux/system/dl_symbol.h"

namespace talvo {

namespace {

struct pxProxyFactory;

struct ProxyLibrary {
  pxProxyFactory* (*factory_new)();
  char** (*get_proxies)(pxProxyFactory*, const char*);
  void (*free_proxies)(char**);
  std::filesystem::path modules;    // libproxy's plug-ins, when some of them run PAC scripts
  pxProxyFactory* plain = nullptr;  // without the PAC runners
  pxProxyFactory* full = nullptr;   // with every plug-in, made once a PAC is set
  bool desktopPac = false;          // the desktop's settings named a PAC or WPAD when last read
  std::chrono::steady_clock::time_point readUntil;
};

// The folder of libproxy's plug-ins ("libproxy/0.4.18/modules" beside the library), when it
// holds a PAC runner.
std::filesystem::path PacModules(void* symbol) {
  Dl_info info{};
  if (!dladdr(symbol, &info) || !info.dli_fname) return {};
  std::error_code error;
  const auto base = std::filesystem::path(info.dli_fname).parent_path() / "libproxy";
  for (const auto& version : std::filesystem::directory_iterator(base, error)) {
    const auto modules = version.path() / "modules";
    for (const auto& module : std::filesystem::directory_iterator(modules, error))
      if (module.path().filename().string().rfind("pacrunner_", 0) == 0) return modules;
  }
  return {};
}

// A factory with libproxy's plug-ins but its PAC runners: they are linked to from a private
// folder that libproxy is pointed at while it loads them. Null when that cannot be done.
pxProxyFactory* PlainFactory(ProxyLibrary& lib) {
  if (std::getenv("PX_MODULE_PATH")) return nullptr;  // the user's own choice of plug-ins
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = std::string(runtime && *runtime ? runtime : "/tmp") + "/talvo-proxy-XXXXXX";
  if (!mkdtemp(folder.data())) return nullptr;  // 0700, the user's alone
  std::error_code error;
  for (const auto& module : std::filesystem::directory_iterator(lib.modules, error))
    if (module.path().filename().string().rfind("pacrunner_", 0) != 0)
      std::filesystem::create_symlink(module.path(), folder / module.path().filename(), error);
  // Read once, when the factory is made; the variable is gone again before any other
  // exchange asks (they wait for this one).
  setenv("PX_MODULE_PATH", folder.c_str(), 1);
  pxProxyFactory* factory = lib.factory_new();
  unsetenv("PX_MODULE_PATH");
  std::filesystem::remove_all(folder, error);
  return factory;
}

// Loaded once and kept, never destroyed (exchanges on detached threads may ask until the
// process ends).
ProxyLibrary* Load(const char* file) {
  static std::mutex& mutex = *new std::mutex;
  static auto& loaded = *new std::map<std::string, ProxyLibrary*>;
  std::lock_guard lock(mutex);
  if (auto found = loaded.find(file); found != loaded.end()) return found->second;
  ProxyLibrary* library = nullptr;
  if (void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    auto* candidate = new ProxyLibrary;
    if (Resolve(handle, "px_proxy_factory_new", candidate->factory_new) &&
        Resolve(handle, "px_proxy_factory_get_proxies", candidate->get_proxies) &&
        Resolve(handle, "px_proxy_factory_free_proxies", candidate->free_proxies)) {
      candidate->modules = PacModules(reinterpret_cast<void*>(candidate->factory_new));
      library = candidate;
    } else {
      delete candidate;
    }
  }
  loaded[file] = library;
  return library;
}

// The factory for the settings as they are: the PAC runners only when a PAC or WPAD is set.
// Called under the question's lock.
pxProxyFactory* FactoryFor(ProxyLibrary& lib) {
  // The desktop's settings are read again a minute later, as the answers are.
  const auto now = std::chrono::steady_clock::now();
  if (!lib.modules.empty() && now >= lib.readUntil) {
    lib.desktopPac = DesktopNamesPac();
    lib.readUntil = now + std::chrono::minutes(1);
  }
  const bool pac = lib.modules.empty() || lib.desktopPac || EnvironmentNamesPac();
  if (!pac && !lib.plain) lib.plain = PlainFactory(lib);
  if (!pac && lib.plain) return lib.plain;
  if (!lib.full) lib.full = lib.factory_new();
  return lib.full;
}

// "scheme://host[:port]" of a URL: the part a proxy decision depends on, besides PAC
// scripts that look at paths (which no service door needs).
std::string Origin(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t end = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, end);
}

}  // namespace

std::optional<std::string> SystemProxyFor(const std::string& url, const char* library) {
  ProxyLibrary* lib = Load(library);
  if (!lib) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  struct Remembered {
    std::string proxy;
    Clock::time_point until;
  };
  static std::mutex& mutex = *new std::mutex;
  static auto& remembered = *new std::map<std::string, Remembered>;
  const std::string origin = Origin(url);
  // One question at a time: a PAC script or WPAD may take a moment, and the answer then
  // serves the other threads.
  std::lock_guard lock(mutex);
  const auto now = Clock::now();
  if (auto found = remembered.find(origin); found != remembered.end() && found->second.until > now)
    return found->second.proxy;
  std::string proxy;
  pxProxyFactory* factory = FactoryFor(*lib);
  if (!factory) return std::nullopt;
  if (char** proxies = lib->get_proxies(factory, (origin + "/").c_str())) {
    // The first one libproxy offers; "direct://" is no proxy.
    if (proxies[0] && std::string(proxies[0]) != "direct://") proxy = proxies[0];
    lib->free_proxies(proxies);
  }
  remembered[origin] = {proxy, now + std::chrono::minutes(1)};
  return proxy;
}

}  // namespace talvo
