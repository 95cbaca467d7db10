// Character-wise handling of UTF-8 text: JavaScript's String.prototype.trim (for services
// whose web pages trim before they sign: a different trim gives a different signature),
// lengths and cuts at character boundaries.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// The text without the white space and line terminators of ECMAScript at both ends
// (U+0009-000D, U+0020, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F,
// U+3000, U+FEFF).
std::string JsTrim(std::string_view utf8);

// The length as JavaScript counts it: UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);

// The character (code point) that starts at `at` and its length in bytes; a malformed
// sequence counts as its one lead byte.
char32_t CodePointAt(std::string_view utf8, std::size_t at, std::size_t& length);
// The last character of the text (0 when it is empty).
char32_t LastCodePoint(std::string_view utf8);

// The first `count` characters (code points) of the text; a stray byte counts as one.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

}  // namespace talvo
