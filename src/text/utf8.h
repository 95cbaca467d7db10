// Character-wise handling of UTF-8 text: characters, lengths and cuts at character
// boundaries. A malformed sequence counts as its one lead byte throughout, so no cut ever
// splits a character and no stray byte is lost.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// The character (code point) that starts at `at` and its length in bytes; a malformed
// sequence counts as its one lead byte.
char32_t CodePointAt(std::string_view utf8, std::size_t at, std::size_t& length);
// Where the character that ends at `end` starts (no earlier than `floor`).
std::size_t LastStart(std::string_view utf8, std::size_t floor, std::size_t end);
// The first and the last character of the text (0 when it is empty).
char32_t FirstCodePoint(std::string_view utf8);
char32_t LastCodePoint(std::string_view utf8);

// The length as JavaScript counts it: UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);

// The first `count` characters (code points) of the text; a stray byte counts as one.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

}  // namespace talvo
