// Keys sealed with DPAPI for the user (CryptProtectData): the settings file keeps only the
// sealed bytes, which no other account (and no other machine) can open.
#include <windows.h>
// windows.h first: wincrypt.h and dpapi.h need its types.
#include <dpapi.h>
#include <wincrypt.h>

#include <memory>
#include <string>

#include "platform/secrets.h"
#include "platform/win32/net/cng_crypto.h"

namespace talvo {

namespace {

struct LocalFreer {
  void operator()(BYTE* bytes) const { LocalFree(bytes); }
};

// One blob of DPAPI in or out.
std::optional<std::string> Crypt(bool protect, const std::string& bytes) {
  DATA_BLOB in{static_cast<DWORD>(bytes.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
  DATA_BLOB out{};
  const BOOL ok = protect ? CryptProtectData(&in, L"Talvo", nullptr, nullptr, nullptr,
                                             CRYPTPROTECT_UI_FORBIDDEN, &out)
                          : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &out);
  if (!ok) return std::nullopt;
  std::unique_ptr<BYTE, LocalFreer> owned(out.pbData);
  std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The clear key does not linger in freed memory.
  if (!protect) SecureZeroMemory(out.pbData, out.cbData);
  return result;
}

class DpapiSecretStore final : public SecretStore {
 public:
  std::optional<SealedSecret> Seal(const std::string&, const std::string& secret) override {
    const auto sealed = Crypt(true, secret);
    if (!sealed) return std::nullopt;
    const auto text = base64_->Base64Encode(*sealed);
    if (!text) return std::nullopt;
    return SealedSecret{"dpapi", *text};
  }

  std::optional<std::string> Unseal(const std::string&, const SealedSecret& sealed) override {
    if (sealed.how != "dpapi") return std::nullopt;
    const auto bytes = base64_->Base64Decode(sealed.value);
    if (!bytes) return std::nullopt;
    return Crypt(false, *bytes);
  }

  void Forget(const std::string&) override {}  // nothing is kept outside the file

 private:
  // The file keeps the sealed bytes as the platform's Base64.
  const std::unique_ptr<Crypto> base64_ = MakeCngCrypto();
};

}  // namespace

SecretStore& SystemSecretStore() {
  static DpapiSecretStore store;
  return store;
}

}  // namespace talvo
