// Where the user's keys are kept: never in clear text in a file where the platform has a
// store for them.
#pragma once

#include <optional>
#include <string>

namespace talvo {

// A key as the settings file keeps it: how it was put away, and what the file holds of it.
struct SealedSecret {
  std::string how;    // "keyring" (the Secret Service holds it), "dpapi" (sealed for the
                      // user), "file" (the key itself, in a file only the user can read)
  std::string value;  // nothing for "keyring"; Base64 of the sealed bytes for "dpapi"
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Puts a key away under a name ("deepl.key"); nothing when it could not be.
  virtual std::optional<SealedSecret> Seal(const std::string& name, const std::string& secret) = 0;
  // The key again, or nothing when the store no longer has it or cannot open it.
  virtual std::optional<std::string> Unseal(const std::string& name,
                                            const SealedSecret& sealed) = 0;
  // Removes what the store keeps under the name, where it keeps anything.
  virtual void Forget(const std::string& name) = 0;
};

// The platform's store: Windows — DPAPI for the user; Linux — the Secret Service (GNOME
// Keyring, KWallet) through libsecret, or where none runs, the key itself in the settings
// file, which only the user can read.
SecretStore& SystemSecretStore();

}  // namespace talvo
