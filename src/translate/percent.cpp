#include "translate/percent.h"

namespace talvo {

namespace {

bool IsAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

template <typename Keep>
std::string Encode(std::string_view utf8, bool spaceAsPlus, Keep keep) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size() * 3);
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAlnum(c) || keep(c)) {
      out += ch;
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string FormEncode(std::string_view utf8) {
  return Encode(utf8, true,
                [](unsigned char c) { return c == '*' || c == '-' || c == '.' || c == '_'; });
}

std::string UrlEncode(std::string_view utf8) {
  return Encode(utf8, false,
                [](unsigned char c) { return c == '-' || c == '.' || c == '_' || c == '~'; });
}

std::string LowerHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

}  // namespace talvo
