// MD5 and AES from the system's Cryptography API: Next Generation, Base64 from crypt32.
// Only calls that Windows 7 has.
#include <windows.h>
// windows.h first: bcrypt.h and wincrypt.h need its types.
#include <bcrypt.h>
#include <wincrypt.h>

#include <memory>
#include <string>

#include "platform/win32/net/cng_crypto.h"

namespace talvo {

namespace {

struct Provider {
  BCRYPT_ALG_HANDLE handle = nullptr;
  explicit Provider(const wchar_t* algorithm) {
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, 0)))
      handle = nullptr;
  }
  ~Provider() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
};

struct HashDestroyer {
  void operator()(void* h) const { BCryptDestroyHash(h); }
};
struct KeyDestroyer {
  void operator()(void* h) const { BCryptDestroyKey(h); }
};

PUCHAR Bytes(std::string_view s) {
  return reinterpret_cast<PUCHAR>(const_cast<char*>(s.data()));
}

// PKCS#7: the last byte n (1..16) says how many bytes of value n end the data.
std::optional<std::string> Unpad(std::string data) {
  if (data.empty()) return std::nullopt;
  const auto n = static_cast<unsigned char>(data.back());
  if (n == 0 || n > 16 || n > data.size()) return std::nullopt;
  for (std::size_t i = data.size() - n; i < data.size(); ++i)
    if (static_cast<unsigned char>(data[i]) != n) return std::nullopt;
  data.resize(data.size() - n);
  return data;
}

std::optional<std::string> Digest(const wchar_t* algorithm, ULONG size, std::string_view data) {
  Provider provider(algorithm);
  if (!provider.handle || data.size() > 0x7FFFFFFF) return std::nullopt;
  BCRYPT_HASH_HANDLE raw = nullptr;
  if (!BCRYPT_SUCCESS(BCryptCreateHash(provider.handle, &raw, nullptr, 0, nullptr, 0, 0)))
    return std::nullopt;
  std::unique_ptr<void, HashDestroyer> hash(raw);
  std::string digest(size, '\0');
  if (!BCRYPT_SUCCESS(BCryptHashData(raw, Bytes(data), static_cast<ULONG>(data.size()), 0)) ||
      !BCRYPT_SUCCESS(BCryptFinishHash(raw, Bytes(digest), size, 0)))
    return std::nullopt;
  return digest;
}

class CngCrypto final : public Crypto {
 public:
  std::optional<std::string> Md5(std::string_view data) override {
    return Digest(BCRYPT_MD5_ALGORITHM, 16, data);
  }

  std::optional<std::string> Sha256(std::string_view data) override {
    return Digest(BCRYPT_SHA256_ALGORITHM, 32, data);
  }

  std::optional<std::string> Aes128Ecb(bool encrypt, std::string_view key, std::string_view data,
                                       bool padding) override {
    Provider aes(BCRYPT_AES_ALGORITHM);
    if (!aes.handle || key.size() != 16 || data.size() > (1u << 30)) return std::nullopt;
    if (!padding || !encrypt) {
      if (data.size() % 16 != 0) return std::nullopt;
    }
    if (!BCRYPT_SUCCESS(
            BCryptSetProperty(aes.handle, BCRYPT_CHAINING_MODE,
                              reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                              sizeof(BCRYPT_CHAIN_MODE_ECB), 0)))
      return std::nullopt;
    BCRYPT_KEY_HANDLE raw = nullptr;
    if (!BCRYPT_SUCCESS(
            BCryptGenerateSymmetricKey(aes.handle, &raw, nullptr, 0, Bytes(key), 16, 0)))
      return std::nullopt;
    std::unique_ptr<void, KeyDestroyer> owned(raw);
    std::string out(data.size() + 16, '\0');
    ULONG written = 0;
    const auto size = static_cast<ULONG>(data.size());
    // Decryption checks the padding here: every padding byte, not only the last.
    const ULONG flags = encrypt && padding ? BCRYPT_BLOCK_PADDING : 0;
    const NTSTATUS status =
        encrypt ? BCryptEncrypt(raw, Bytes(data), size, nullptr, nullptr, 0, Bytes(out),
                                static_cast<ULONG>(out.size()), &written, flags)
                : BCryptDecrypt(raw, Bytes(data), size, nullptr, nullptr, 0, Bytes(out),
                                static_cast<ULONG>(out.size()), &written, flags);
    if (!BCRYPT_SUCCESS(status)) return std::nullopt;
    out.resize(written);
    if (!encrypt && padding) return Unpad(std::move(out));
    return out;
  }

  std::optional<std::string> Base64Encode(std::string_view data) override {
    if (data.empty()) return std::string();
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    if (data.size() > (1u << 29) ||
        !CryptBinaryToStringA(reinterpret_cast<const BYTE*>(data.data()),
                              static_cast<DWORD>(data.size()), flags, nullptr, &length))
      return std::nullopt;
    std::string text(length, '\0');
    if (!CryptBinaryToStringA(reinterpret_cast<const BYTE*>(data.data()),
                              static_cast<DWORD>(data.size()), flags, text.data(), &length))
      return std::nullopt;
    text.resize(length);
    // Some versions end the text with a line break all the same.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0'))
      text.pop_back();
    return text;
  }

  std::optional<std::string> Base64Decode(std::string_view text) override {
    if (!IsStrictBase64(text) || text.size() > (1u << 30)) return std::nullopt;
    if (text.empty()) return std::string();
    DWORD length = 0;
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                              nullptr, &length, nullptr, nullptr))
      return std::nullopt;
    std::string data(length, '\0');
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                              reinterpret_cast<BYTE*>(data.data()), &length, nullptr, nullptr))
      return std::nullopt;
    data.resize(length);
    return data;
  }
};

}  // namespace

std::unique_ptr<Crypto> MakeCngCrypto() {
  return std::make_unique<CngCrypto>();
}

}  // namespace talvo
