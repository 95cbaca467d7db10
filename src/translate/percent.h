// Percent-encoding of UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// For a form body (application/x-www-form-urlencoded): letters, digits and "*-._" stay,
// a space becomes "+", every other byte "%XX".
std::string FormEncode(std::string_view utf8);

// For a path, query value or fragment: letters, digits and "-._~" stay, every other byte,
// a space included, becomes "%XX".
std::string UrlEncode(std::string_view utf8);

// Every byte as two lowercase hexadecimal digits (a digest's usual text).
std::string LowerHex(std::string_view bytes);

}  // namespace talvo
