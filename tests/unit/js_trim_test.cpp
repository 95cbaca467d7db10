// JavaScript's trim on UTF-8, whose exact set of characters decides iciba's sign.
#include "translate/js_trim.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace talvo {
namespace {

TEST(JsTrim, TheEcmaScriptWhiteSpaceAtBothEnds) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"  a b  ", "a b"},
      {"\t\n\v\f\r a \r\n", "a"},
      {"\u3000中文\u3000", "中文"},  // ideographic space
      {"\u00a0x\u00a0", "x"},        // no-break space
      {"\ufeff\u2028\u2029\u1680\u2000\u200a\u202f\u205fx", "x"},
      {"\u200bx\u200b", "\u200bx\u200b"},  // zero width space: not white space
      {"\u180ex", "\u180ex"},              // no longer white space
      {"\u0085x", "\u0085x"},              // NEL: not in JavaScript's set
      {"a\u3000b", "a\u3000b"},            // inside stays
      {" \u3000 ", ""},
      {"", ""},
      {" \xff ", "\xff"},        // a stray byte is kept, not trimmed
      {"\xe3\x80", "\xe3\x80"},  // a cut sequence at the end
  };
  for (const auto& c : cases) EXPECT_EQ(JsTrim(c.text), c.trimmed) << c.text;
}

TEST(JsTrim, LengthInUtf16CodeUnits) {
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("中文"), 2u);
  EXPECT_EQ(Utf16Length("\xf0\x9f\x98\x80"), 2u);  // outside the basic plane: a pair
  EXPECT_EQ(Utf16Length(""), 0u);
}

TEST(FirstCharacters, CutsAtACharacterBoundary) {
  EXPECT_EQ(FirstCharacters("abc", 2), "ab");
  EXPECT_EQ(FirstCharacters("中文字", 2), "中文");
  EXPECT_EQ(FirstCharacters("a\xf0\x9f\x98\x80"
                            "b",
                            2),
            "a\xf0\x9f\x98\x80");
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  EXPECT_EQ(FirstCharacters("\xff\xfe", 1), "\xff");
}

}  // namespace
}  // namespace talvo
