#include "text/characters.h"

namespace talvo::characters {

namespace {

bool In(char32_t c, char32_t first, char32_t last) {
  return c >= first && c <= last;
}

bool Hangul(char32_t c) {
  return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) ||
         In(c, 0xAC00, 0xD7AF) || In(c, 0xD7B0, 0xD7FF);
}

}  // namespace

bool Wide(char32_t c) {
  return In(c, 0x1100, 0x115F) || In(c, 0x2E80, 0x303E) || In(c, 0x3041, 0x33FF) ||
         In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xA000, 0xA4CF) ||
         In(c, 0xAC00, 0xD7A3) || In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) ||
         In(c, 0xFF00, 0xFF60) || In(c, 0xFFE0, 0xFFE6) || In(c, 0x20000, 0x3FFFD);
}

bool JoinsWithoutSpace(char32_t c) {
  if (Hangul(c)) return false;
  return In(c, 0x2E80, 0x2FDF) || In(c, 0x3000, 0x303F) || In(c, 0x3040, 0x30FF) ||
         In(c, 0x3100, 0x312F) || In(c, 0x3190, 0x31FF) || In(c, 0x3400, 0x4DBF) ||
         In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) ||
         In(c, 0xFF00, 0xFF60) || In(c, 0x20000, 0x3FFFD);
}

// Latin Extended-A pairs each capital with its small letter, but the pairs shift by one where
// a letter without a pair comes between (ĸ U+0138, ŉ U+0149, Ÿ U+0178, ſ U+017F): the
// ranges of the Unicode character database, each with the parity of its capitals.
struct CaseRun {
  char32_t first, last;
  int capitalParity;  // 0: even code points are capitals; 1: odd ones; -1: all small
};
constexpr CaseRun kLatinExtendedA[] = {
    {0x100, 0x137, 0}, {0x138, 0x138, -1}, {0x139, 0x148, 1},  {0x149, 0x149, -1},
    {0x14A, 0x177, 0}, {0x179, 0x17E, 1},  {0x17F, 0x17F, -1},
};

// 1: a capital, 0: a small letter, -1: neither (or not in Latin Extended-A).
int LatinExtendedACase(char32_t c) {
  if (c == 0x178) return 1;  // Ÿ, whose small letter is ÿ in Latin-1
  for (const CaseRun& run : kLatinExtendedA)
    if (In(c, run.first, run.last))
      return run.capitalParity < 0 ? 0 : static_cast<int>(c % 2) == run.capitalParity;
  return -1;
}

bool Lower(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  if (In(c, 0xDF, 0xFF)) return c != 0xF7;
  if (In(c, 0x100, 0x17F)) return LatinExtendedACase(c) == 0;
  // Greek and Cyrillic by block (final sigma U+03C2 among them).
  return In(c, 0x3AC, 0x3CE) || In(c, 0x430, 0x45F);
}

bool Upper(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  if (In(c, 0xC0, 0xDE)) return c != 0xD7;
  if (In(c, 0x100, 0x17F)) return LatinExtendedACase(c) == 1;
  return (In(c, 0x391, 0x3A9) && c != 0x3A2) || In(c, 0x400, 0x42F);
}

bool Letter(char32_t c) {
  if (c < 0x80) return Lower(c) || Upper(c);
  return In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7
             ? true
             : In(c, 0x370, 0x52F) || Hangul(c) || JoinsWithoutSpace(c);
}

int ProportionalWidth(char32_t c) {
  if (Wide(c)) return 10;
  switch (c) {
    case 'i':
    case 'l':
    case 'j':
    case 'I':
    case 't':
    case 'f':
    case 'r':
    case '.':
    case ',':
    case ';':
    case ':':
    case '\'':
    case '!':
    case '|':
    case ' ':
      return 3;
    case 'm':
    case 'w':
    case 'M':
    case 'W':
      return 9;
    default:
      break;
  }
  if (Upper(c)) return 7;
  return 5;
}

bool NoBreakSpace(char32_t c) {
  return c == 0xA0 || c == 0x202F || c == 0x2007;
}

}  // namespace talvo::characters
