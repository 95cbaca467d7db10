// The few cryptographic primitives a service's door needs, from the platform's own library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvo {

class Crypto {
 public:
  virtual ~Crypto() = default;
  // The 16 bytes of the MD5 digest.
  virtual std::optional<std::string> Md5(std::string_view data) = 0;
  // The 32 bytes of the SHA-256 digest.
  virtual std::optional<std::string> Sha256(std::string_view data) = 0;
  // AES-128 in ECB mode under a 16-byte key. With padding, PKCS#7 is added on encryption
  // and checked and removed on decryption (a bad padding fails); without it, the data must
  // be whole blocks.
  virtual std::optional<std::string> Aes128Ecb(bool encrypt, std::string_view key,
                                               std::string_view data, bool padding) = 0;
  // RFC 4648 Base64 with padding, no line breaks. Decoding refuses anything else.
  virtual std::optional<std::string> Base64Encode(std::string_view data) = 0;
  virtual std::optional<std::string> Base64Decode(std::string_view text) = 0;
};

// RFC 4648 Base64 exactly: the alphabet, a length that is a multiple of four, at most two
// "=" and only at the end. Decoders of the platforms are more lenient than that.
inline bool IsStrictBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  for (const char c : text) {
    if (c == '=') {
      ++padding;
    } else if (padding > 0 || !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '+' || c == '/')) {
      return false;
    }
  }
  return padding <= 2;
}

}  // namespace talvo
