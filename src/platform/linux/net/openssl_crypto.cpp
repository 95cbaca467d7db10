#include "platform/linux/net/openssl_crypto.h"

#include <openssl/evp.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/linux/system/dl_symbol.h"

namespace talvo {

namespace {

struct LibCrypto {
  const EVP_MD* (*md5)();
  const EVP_MD* (*sha256)();
  int (*digest)(const void*, size_t, unsigned char*, unsigned int*, const EVP_MD*, ENGINE*);
  const EVP_CIPHER* (*aes_128_ecb)();
  EVP_CIPHER_CTX* (*ctx_new)();
  void (*ctx_free)(EVP_CIPHER_CTX*);
  int (*cipher_init)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*,
                     const unsigned char*, int);
  int (*set_padding)(EVP_CIPHER_CTX*, int);
  int (*cipher_update)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);
  int (*cipher_final)(EVP_CIPHER_CTX*, unsigned char*, int*);
  int (*encode_block)(unsigned char*, const unsigned char*, int);
  int (*decode_block)(unsigned char*, const unsigned char*, int);
};

// Loaded once per file name and kept to the end of the process; a failure is not
// remembered, so a library installed later is found.
const LibCrypto* Load(const std::string& file) {
  static std::mutex& mutex = *new std::mutex;
  static auto& loaded = *new std::map<std::string, LibCrypto>;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = loaded.find(file); it != loaded.end()) return &it->second;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  LibCrypto lib{};
  const bool complete = Resolve(handle, "EVP_md5", lib.md5) &&
                        Resolve(handle, "EVP_sha256", lib.sha256) &&
                        Resolve(handle, "EVP_Digest", lib.digest) &&
                        Resolve(handle, "EVP_aes_128_ecb", lib.aes_128_ecb) &&
                        Resolve(handle, "EVP_CIPHER_CTX_new", lib.ctx_new) &&
                        Resolve(handle, "EVP_CIPHER_CTX_free", lib.ctx_free) &&
                        Resolve(handle, "EVP_CipherInit_ex", lib.cipher_init) &&
                        Resolve(handle, "EVP_CIPHER_CTX_set_padding", lib.set_padding) &&
                        Resolve(handle, "EVP_CipherUpdate", lib.cipher_update) &&
                        Resolve(handle, "EVP_CipherFinal_ex", lib.cipher_final) &&
                        Resolve(handle, "EVP_EncodeBlock", lib.encode_block) &&
                        Resolve(handle, "EVP_DecodeBlock", lib.decode_block);
  if (!complete) {
    dlclose(handle);
    return nullptr;
  }
  return &loaded.emplace(file, lib).first->second;
}

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

class OpenSslCrypto final : public Crypto {
 public:
  explicit OpenSslCrypto(std::string library) : library_(std::move(library)) {}

  std::optional<std::string> Md5(std::string_view data) override {
    return Digest(data, &LibCrypto::md5);
  }

  std::optional<std::string> Sha256(std::string_view data) override {
    return Digest(data, &LibCrypto::sha256);
  }

  std::optional<std::string> Aes128Ecb(bool encrypt, std::string_view key, std::string_view data,
                                       bool padding) override {
    const LibCrypto* lib = Load(library_);
    if (!lib || key.size() != 16 || data.size() > (1u << 30)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(lib->ctx_new(), lib->ctx_free);
    if (!ctx || lib->cipher_init(ctx.get(), lib->aes_128_ecb(), nullptr, Bytes(key), nullptr,
                                 encrypt ? 1 : 0) != 1)
      return std::nullopt;
    lib->set_padding(ctx.get(), padding ? 1 : 0);
    std::string out(data.size() + 32, '\0');
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    int written = 0, last = 0;
    if (lib->cipher_update(ctx.get(), buffer, &written, Bytes(data),
                           static_cast<int>(data.size())) != 1 ||
        lib->cipher_final(ctx.get(), buffer + written, &last) != 1)
      return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
  }

  std::optional<std::string> Base64Encode(std::string_view data) override {
    const LibCrypto* lib = Load(library_);
    if (!lib || data.size() > (1u << 29)) return std::nullopt;
    std::string out((data.size() + 2) / 3 * 4 + 1, '\0');
    const int n = lib->encode_block(reinterpret_cast<unsigned char*>(out.data()), Bytes(data),
                                    static_cast<int>(data.size()));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
  }

  std::optional<std::string> Base64Decode(std::string_view text) override {
    const LibCrypto* lib = Load(library_);
    // EVP_DecodeBlock skips white space and keeps padding bytes: strict form is checked here.
    if (!lib || !IsStrictBase64(text) || text.size() > (1u << 30)) return std::nullopt;
    std::string out(text.size() / 4 * 3 + 1, '\0');
    const int n = lib->decode_block(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                                    static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t length = static_cast<std::size_t>(n);
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) --length;
    out.resize(length);
    return out;
  }

 private:
  std::optional<std::string> Digest(std::string_view data, const EVP_MD* (*LibCrypto::*which)()) {
    const LibCrypto* lib = Load(library_);
    if (!lib) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (lib->digest(data.data(), data.size(), digest, &length, (lib->*which)(), nullptr) != 1)
      return std::nullopt;
    return std::string(reinterpret_cast<char*>(digest), length);
  }

  std::string library_;
};

}  // namespace

std::unique_ptr<Crypto> MakeOpenSslCrypto(const char* library) {
  return std::make_unique<OpenSslCrypto>(library);
}

}  // namespace talvo
