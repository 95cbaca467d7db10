#pragma once

#include <memory>

#include "platform/crypto.h"

namespace talvo {

inline constexpr const char* kLibCryptoFile = "libcrypto.so.3";

// OpenSSL's libcrypto, loaded at the first use (libcurl's TLS loads it anyway) rather than
// linked, so an idle program does not hold it. Every operation fails when it cannot be loaded.
std::unique_ptr<Crypto> MakeOpenSslCrypto(const char* library = kLibCryptoFile);

}  // namespace talvo
