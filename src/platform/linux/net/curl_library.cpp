#include "platform/linux/net/curl_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/linux/system/dl_symbol.h"

namespace talvo {

namespace {

// Never destroyed, as the share that uses them.
std::mutex* const shareLocks = new std::mutex[CURL_LOCK_DATA_LAST];

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
  shareLocks[data].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void*) {
  shareLocks[data].unlock();
}

CURLSH* MakeShare(const CurlLibrary& lib) {
  CURLSH* share = lib.share_init();
  if (!share) return nullptr;
  lib.share_setopt(share, CURLSHOPT_LOCKFUNC, LockShare);
  lib.share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
  lib.share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  lib.share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  return share;
}

std::unique_ptr<CurlLibrary> Open(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  auto lib = std::make_unique<CurlLibrary>();
  const bool complete = Resolve(handle, "curl_global_init", lib->global_init) &&
                        Resolve(handle, "curl_easy_init", lib->easy_init) &&
                        Resolve(handle, "curl_easy_setopt", lib->easy_setopt) &&
                        Resolve(handle, "curl_easy_perform", lib->easy_perform) &&
                        Resolve(handle, "curl_easy_getinfo", lib->easy_getinfo) &&
                        Resolve(handle, "curl_easy_cleanup", lib->easy_cleanup) &&
                        Resolve(handle, "curl_easy_strerror", lib->easy_strerror) &&
                        Resolve(handle, "curl_slist_append", lib->slist_append) &&
                        Resolve(handle, "curl_slist_free_all", lib->slist_free_all) &&
                        Resolve(handle, "curl_easy_reset", lib->easy_reset) &&
                        Resolve(handle, "curl_share_init", lib->share_init) &&
                        Resolve(handle, "curl_share_setopt", lib->share_setopt);
  if (!complete || lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    dlclose(handle);
    return nullptr;
  }
  lib->share = MakeShare(*lib);
  return lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(const std::string& file) {
  // Never destroyed: exchanges on detached threads may outlive static destruction.
  static std::mutex& mutex = *new std::mutex;
  static auto& loaded = *new std::map<std::string, std::unique_ptr<CurlLibrary>>;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(file);
  if (it != loaded.end()) return it->second.get();
  // A failure is not remembered: the library may be installed while the program runs.
  auto lib = Open(file);
  if (!lib) return nullptr;
  return loaded.emplace(file, std::move(lib)).first->second.get();
}

}  // namespace talvo
