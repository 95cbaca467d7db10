#include "text/utf8.h"

namespace talvo {

namespace {

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

char32_t CodePointAt(std::string_view s, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(s[at]);
  length = SequenceLength(lead);
  if (length == 1 || at + length > s.size()) {
    length = 1;
    return lead;
  }
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[at + i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return lead;
    }
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

std::size_t LastStart(std::string_view s, std::size_t floor, std::size_t end) {
  std::size_t start = end - 1;
  while (start > floor && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
    --start;
  return start;
}

char32_t LastCodePoint(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t length = 0;
  return CodePointAt(utf8, LastStart(utf8, 0, utf8.size()), length);
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0, length = 0;
  for (std::size_t at = 0; at < utf8.size(); at += length)
    units += CodePointAt(utf8, at, length) > 0xFFFF ? 2 : 1;
  return units;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t at = 0, length = 0;
  for (std::size_t n = 0; n < count && at < utf8.size(); ++n) {
    CodePointAt(utf8, at, length);
    at += length;
  }
  return std::string(utf8.substr(0, at));
}

char32_t FirstCodePoint(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t length = 0;
  return CodePointAt(utf8, 0, length);
}

}  // namespace talvo
