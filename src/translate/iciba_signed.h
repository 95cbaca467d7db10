// iciba's current web door signs each text and encrypts its answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"
#include "platform/script.h"

namespace talvo {

// The longest text (in UTF-16 code units, after trimming) the door takes.
inline constexpr std::size_t kIcibaSignedMaxLength = 3000;
// The largest encrypted content read from an answer (Base64 characters).
inline constexpr std::size_t kIcibaContentMaxBytes = 1 << 20;

// The sign of a trimmed UTF-8 text, in Base64 (not yet percent-encoded); nothing when the
// platform's cryptography fails.
std::optional<std::string> IcibaSign(Crypto& crypto, std::string_view trimmedUtf8);

// The plain text (UTF-8 JSON, unchecked) of an answer's Base64 content; nothing when the
// content is too large, not Base64, or does not decrypt with a good padding.
std::optional<std::string> IcibaDecrypt(Crypto& crypto, std::string_view base64);

// The translation in an answer of the door, or the empty Text: the envelope read by a
// script, its content decrypted, the plain JSON read by a second script. Each script checks
// that its input is a plain literal before it reads it.
Text ReadIcibaSigned(ScriptEngine& scripts, Crypto& crypto, const Text& answer);

}  // namespace talvo
