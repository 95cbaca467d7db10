// JavaScript's String.prototype.trim on UTF-8 text, for services whose web pages trim before
// they sign: a different trim gives a different signature.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// The text without the white space and line terminators of ECMAScript at both ends
// (U+0009-000D, U+0020, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F,
// U+3000, U+FEFF).
std::string JsTrim(std::string_view utf8);

}  // namespace talvo
