// Keys in the Secret Service (GNOME Keyring, KWallet) through libsecret, loaded at run time.
// A call that the service does not answer within a few seconds (a locked keyring waiting for
// a password prompt nobody sees) is cancelled; where no service runs, the key stays in the
// settings file, which only the user can read.
#include <dlfcn.h>
#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/linux/system/dl_symbol.h"
#include "platform/secrets.h"

namespace talvo {

namespace {

constexpr auto kLongestCall = std::chrono::seconds(5);

struct LibSecret {
  gboolean (*store)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*,
                    GError**, ...);
  gchar* (*lookup)(const SecretSchema*, GCancellable*, GError**, ...);
  gboolean (*clear)(const SecretSchema*, GCancellable*, GError**, ...);
  void (*passwordFree)(gchar*);
  void (*errorFree)(GError*);
  GCancellable* (*cancellableNew)();
  void (*cancel)(GCancellable*);
  void (*unref)(gpointer);
};

// Loaded once and kept to the end of the process; null when libsecret is not installed.
const LibSecret* Load() {
  static const LibSecret* loaded = []() -> const LibSecret* {
    void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static LibSecret lib{};
    if (Resolve(handle, "secret_password_store_sync", lib.store) &&
        Resolve(handle, "secret_password_lookup_sync", lib.lookup) &&
        Resolve(handle, "secret_password_clear_sync", lib.clear) &&
        Resolve(handle, "secret_password_free", lib.passwordFree) &&
        Resolve(handle, "g_error_free", lib.errorFree) &&
        Resolve(handle, "g_cancellable_new", lib.cancellableNew) &&
        Resolve(handle, "g_cancellable_cancel", lib.cancel) &&
        Resolve(handle, "g_object_unref", lib.unref))
      return &lib;
    dlclose(handle);
    return nullptr;
  }();
  return loaded;
}

const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "io.talvo.Translator.EngineKey";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0].name = "name";
    s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return s;
  }();
  return &schema;
}

// Runs one call of the service, cancelled if it takes longer than kLongestCall.
template <typename Call>
auto Bounded(const LibSecret& lib, Call call) {
  GCancellable* cancellable = lib.cancellableNew();
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!ended.wait_for(lock, kLongestCall, [&] { return done; })) lib.cancel(cancellable);
  });
  GError* error = nullptr;
  auto result = call(cancellable, &error);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_all();
  watchdog.join();
  if (error) lib.errorFree(error);
  lib.unref(cancellable);
  return std::make_pair(result, error == nullptr);
}

class LinuxSecretStore final : public SecretStore {
 public:
  std::optional<SealedSecret> Seal(const std::string& name, const std::string& secret) override {
    if (const LibSecret* lib = Load()) {
      const std::string label = "Talvo翻译 " + name;
      const auto [stored, clean] = Bounded(*lib, [&](GCancellable* c, GError** e) {
        return lib->store(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), c, e,
                          "name", name.c_str(), nullptr);
      });
      if (stored && clean) return SealedSecret{"keyring", ""};
    }
    return SealedSecret{"file", secret};
  }

  std::optional<std::string> Unseal(const std::string& name, const SealedSecret& sealed) override {
    if (sealed.how == "file") return sealed.value;
    if (sealed.how != "keyring") return std::nullopt;
    const LibSecret* lib = Load();
    if (!lib) return std::nullopt;
    const auto [found, clean] = Bounded(*lib, [&](GCancellable* c, GError** e) {
      return lib->lookup(Schema(), c, e, "name", name.c_str(), nullptr);
    });
    if (!found) return std::nullopt;
    std::string secret(found);
    lib->passwordFree(found);
    if (!clean) return std::nullopt;
    return secret;
  }

  void Forget(const std::string& name) override {
    const LibSecret* lib = Load();
    if (!lib) return;
    Bounded(*lib, [&](GCancellable* c, GError** e) {
      return lib->clear(Schema(), c, e, "name", name.c_str(), nullptr);
    });
  }
};

}  // namespace

SecretStore& SystemSecretStore() {
  static LinuxSecretStore store;
  return store;
}

}  // namespace talvo
