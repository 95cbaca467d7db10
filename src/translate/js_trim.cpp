#include "translate/js_trim.h"

#include "text/utf8.h"

namespace talvo {

namespace {

bool IsJsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string JsTrim(std::string_view utf8) {
  std::size_t begin = 0, length = 0;
  while (begin < utf8.size() && IsJsSpace(CodePointAt(utf8, begin, length))) begin += length;
  // From the end: find the start of each last character by its continuation bytes.
  std::size_t end = utf8.size();
  while (end > begin) {
    const std::size_t start = LastStart(utf8, begin, end);
    const char32_t c = CodePointAt(utf8, start, length);
    if (start + length != end || !IsJsSpace(c)) break;
    end = start;
  }
  return std::string(utf8.substr(begin, end - begin));
}

}  // namespace talvo
