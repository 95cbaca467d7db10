#include "platform/linux/net/system_proxy.h"

#include <dlfcn.h>

#include <chrono>
#include <map>
#include <mutex>

#include "platform/linux/system/dl_symbol.h"

namespace talvo {

namespace {

struct pxProxyFactory;

struct ProxyLibrary {
  pxProxyFactory* (*factory_new)();
  char** (*get_proxies)(pxProxyFactory*, const char*);
  void (*free_proxies)(char**);
  pxProxyFactory* factory = nullptr;
};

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
        Resolve(handle, "px_proxy_factory_free_proxies", candidate->free_proxies) &&
        (candidate->factory = candidate->factory_new()) != nullptr)
      library = candidate;
    else
      delete candidate;
  }
  loaded[file] = library;
  return library;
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
  if (char** proxies = lib->get_proxies(lib->factory, (origin + "/").c_str())) {
    // The first one libproxy offers; "direct://" is no proxy.
    if (proxies[0] && std::string(proxies[0]) != "direct://") proxy = proxies[0];
    lib->free_proxies(proxies);
  }
  remembered[origin] = {proxy, now + std::chrono::minutes(1)};
  return proxy;
}

}  // namespace talvo
