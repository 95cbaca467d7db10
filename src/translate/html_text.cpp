#include "translate/html_text.h"

#include <array>
#include <utility>

namespace talvo {

namespace {

// The named entities of HTML that a translation can plausibly carry: markup characters,
// quotes, spaces and the typographic marks Google's HTML translation writes.
constexpr std::array<std::pair<std::string_view, char32_t>, 23> kNamed = {{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},    {"ensp", 0x2002},  {"emsp", 0x2003},   {"thinsp", 0x2009}, {"ndash", 0x2013},
    {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"hellip", 0x2026}, {"laquo", 0xAB},    {"raquo", 0xBB},
    {"middot", 0xB7},  {"copy", 0xA9},    {"reg", 0xAE},
}};

// The code point of a reference's name ("#39", "#x27", "amp"), or 0.
char32_t Reference(std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return 0;
    char32_t value = 0;
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      if (digit < 0) return 0;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return value;
  }
  for (const auto& [entity, cp] : kNamed)
    if (entity == name) return cp;
  return 0;
}

}  // namespace

std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    if (cp >= 0xD800 && cp <= 0xDFFF) return out;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string EscapeHtmlText(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string DecodeHtmlEntities(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t amp = utf8.find('&', at);
    if (amp == std::string_view::npos) break;
    out.append(utf8.substr(at, amp - at));
    const std::size_t semi = utf8.find(';', amp + 1);
    const std::string encoded = semi == std::string_view::npos || semi - amp > 12
                                    ? std::string()
                                    : Utf8Of(Reference(utf8.substr(amp + 1, semi - amp - 1)));
    // NUL is no character a translation holds: such a reference stays as text.
    if (encoded.empty() || encoded == std::string(1, '\0')) {
      out += '&';
      at = amp + 1;
    } else {
      out += encoded;
      at = semi + 1;
    }
  }
  out.append(utf8.substr(at));
  return out;
}

}  // namespace talvo
