// Upper and lower case as the reflow reads them, against the C library's table of Unicode
// (glibc's C.UTF-8), on the blocks the reflow knows: Latin-1, Latin Extended-A (where the
// pairs shift: Ł and Ž are capitals at odd code points), Greek and Cyrillic.
#include "text/characters.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <clocale>
#include <cwctype>
#endif

namespace talvo {
namespace {

TEST(Characters, LatinExtendedACapitalsAndSmallLetters) {
  const struct {
    char32_t c;
    bool upper;
  } letters[] = {{U'\u0141', true},  {U'\u0142', false}, {U'\u0143', true},  {U'\u0144', false},
                 {U'\u0147', true},  {U'\u0148', false}, {U'\u0179', true},  {U'\u017A', false},
                 {U'\u017B', true},  {U'\u017D', true},  {U'\u017E', false}, {U'\u0138', false},
                 {U'\u0149', false}, {U'\u0178', true},  {U'\u017F', false}, {U'\u0100', true}};
  for (const auto& l : letters) {
    EXPECT_EQ(characters::Upper(l.c), l.upper) << std::hex << static_cast<unsigned>(l.c);
    EXPECT_EQ(characters::Lower(l.c), !l.upper) << std::hex << static_cast<unsigned>(l.c);
  }
}

#if defined(__linux__)
TEST(Characters, CaseAgreesWithTheCLibrarysUnicodeTable) {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = previous ? previous : "C";
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const std::pair<char32_t, char32_t> blocks[] = {
      {0xC0, 0x17F}, {0x391, 0x3A9}, {0x3B1, 0x3C9}, {0x400, 0x45F}};
  for (const auto& [first, last] : blocks)
    for (char32_t c = first; c <= last; ++c) {
      if (c == 0xD7 || c == 0xF7 || c == 0xDF || c == 0x3A2) continue;  // no case pair
      EXPECT_EQ(characters::Upper(c), std::iswupper(static_cast<wint_t>(c)) != 0)
          << std::hex << static_cast<unsigned>(c);
      EXPECT_EQ(characters::Lower(c), std::iswlower(static_cast<wint_t>(c)) != 0)
          << std::hex << static_cast<unsigned>(c);
    }
  std::setlocale(LC_CTYPE, saved.c_str());
}
#endif

}  // namespace
}  // namespace talvo
