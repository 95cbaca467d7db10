#pragma once

#include <memory>

#include "platform/crypto.h"

namespace talvo {

// The system's Cryptography API: Next Generation (bcrypt) and crypt32's Base64.
std::unique_ptr<Crypto> MakeCngCrypto();

}  // namespace talvo
