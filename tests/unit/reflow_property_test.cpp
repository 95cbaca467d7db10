// The reflow's promises on text of every shape: reflowing twice changes nothing more, every
// character that is not white space stays (but a repaired hyphen and a soft hyphen), and no
// two words of the true text come out written together. Texts are generated from known words
// (so the true words are known), wrapped at random widths, or set one paragraph a line, as
// lists, code, tables, mail quoting and Chinese.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/reflow_meaning.h"
#include "text/characters.h"
#include "text/reflow.h"
#include "text/utf8.h"

namespace talvo {
namespace {

const char* const kWords[] = {
    "the",
    "program",
    "reads",
    "a",
    "file",
    "and",
    "prints",
    "its",
    "lines",
    "Linux",
    "Debian",
    "I",
    "command-line",
    "e.g.",
    "(see",
    "below).",
    "and/or",
    "50%",
    "https://example.org/",
    "https://example.org/docs/index.html",
    "www.example.com",
    "/usr/share/doc",
    "/etc/services",
    "x = f(y);",
    "--all",
    "-a",
    "1,000",
    "3.14",
    "done.",
    "Why?",
    "yes!",
    "note:",
    "\u00fcber",
    "\u0141\u00f3d\u017a",
    "\u0142\u00f3dka",
    "naïve",
    "caf\u00e9,",
    "`code`",
    "**bold**",
    "[link](https://example.org/a)",
    "\"quoted\"",
    "it's",
    "A-Z",
    "#42",
};
const char* const kChinese[] = {"\u4e2d\u6587", "\u7ffb\u8bd1", "\u7a0b\u5e8f", "\u3002",
                                "\uff0c",       "\u5bc6\u7801", "\u7528\u6237", "\u6587\u4ef6"};

struct Generated {
  std::string text;
  std::set<std::string> words;  // the true words
};

std::vector<std::string> Paragraph(std::mt19937& random, bool chinese) {
  std::vector<std::string> words;
  const int count = 3 + static_cast<int>(random() % 60);
  for (int i = 0; i < count; ++i) {
    if (chinese) {
      std::string word;
      for (int k = 0; k < 1 + static_cast<int>(random() % 8); ++k)
        word += kChinese[random() % std::size(kChinese)];
      words.push_back(word);
    } else {
      words.push_back(kWords[random() % std::size(kWords)]);
    }
  }
  return words;
}

// Lines of at most `width` characters, broken at spaces (and now and then after a hyphen of a
// word or with groff's U+2010 inside a word).
std::vector<std::string> Wrap(std::mt19937& random, const std::vector<std::string>& words,
                              std::size_t width, bool chinese) {
  std::vector<std::string> lines(1);
  for (const std::string& word : words) {
    std::string& line = lines.back();
    if (line.empty() || line.size() + 1 + word.size() <= width) {
      if (!line.empty() && !chinese) line += ' ';
      line += word;
      continue;
    }
    if (!chinese && word == "command-line" && random() % 2) {
      line += " command-";
      lines.push_back("line");
      continue;
    }
    if (!chinese && word == "program" && random() % 2) {
      line += " pro\u2010";
      lines.push_back("gram");
      continue;
    }
    lines.push_back(word);
  }
  return lines;
}

Generated Generate(std::mt19937& random) {
  Generated out;
  const int paragraphs = 1 + static_cast<int>(random() % 6);
  const std::size_t width = 30 + random() % 70;
  const bool oneALine = random() % 4 == 0;
  const std::string quote = random() % 6 == 0 ? "> " : "";
  const std::string indent = random() % 5 == 0 ? "    " : (random() % 8 == 0 ? "\t" : "");
  for (int p = 0; p < paragraphs; ++p) {
    const bool chinese = random() % 5 == 0;
    const std::vector<std::string> words = Paragraph(random, chinese);
    for (const std::string& word : words) out.words.insert(word);
    const std::string marker = random() % 6 == 0 ? "* " : "";
    std::vector<std::string> lines;
    if (oneALine) {
      std::string line;
      for (const std::string& word : words) line += (line.empty() || chinese ? "" : " ") + word;
      lines.push_back(line);
    } else {
      lines = Wrap(random, words, width, chinese);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
      out.text +=
          quote + indent + (i == 0 ? marker : std::string(marker.size(), ' ')) + lines[i] + "\n";
    if (random() % 3) out.text += quote + "\n";
  }
  if (random() % 5 == 0) out.text += "id\tname\tsize\n1\tls\t138 KB\n2\tcp\t142 KB\n";
  return out;
}

bool Space(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
         characters::NoBreakSpace(c);
}

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens(1);
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const char32_t c = CodePointAt(text, at, length);
    if (Space(c)) {
      if (!tokens.back().empty()) tokens.emplace_back();
    } else {
      tokens.back().append(text, at, length);
    }
  }
  if (tokens.back().empty()) tokens.pop_back();
  return tokens;
}

bool HasChinese(const std::string& token) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < token.size(); at += length)
    if (characters::JoinsWithoutSpace(CodePointAt(token, at, length))) return true;
  return false;
}

TEST(ReflowProperties, StableKeepsEveryCharacterAndGluesNoWords) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 3000; ++round) {
    const Generated generated = Generate(random);
    const std::string once = Reflow(generated.text);
    ASSERT_EQ(Reflow(once), once) << "not stable on:\n" << generated.text;
    ASSERT_EQ(testing::ReflowMeaning(once), testing::ReflowMeaning(generated.text))
        << "characters changed in:\n"
        << generated.text;
    // Each word of the reflowed text is a true word, a word of the copy (the tabbed table, a
    // list's marker), or Chinese, which is written without spaces.
    const std::vector<std::string> copied = Tokens(generated.text);
    const std::set<std::string> copiedSet(copied.begin(), copied.end());
    for (const std::string& token : Tokens(once)) {
      if (generated.words.count(token) || copiedSet.count(token) || HasChinese(token)) continue;
      ADD_FAILURE() << "\"" << token << "\" glued in:\n"
                    << generated.text << "\nreflowed:\n"
                    << once;
      return;
    }
  }
}

TEST(ReflowProperties, TheHeadOfABigCopyIsReflowedAsTheWholeWouldBe) {
  std::string page;
  const std::string paragraph =
      "The reflow only takes characters out of a copy: the line breaks that wrapped its\n"
      "paragraphs, the padding that justified them and the hyphens that broke their words\n"
      "at the margin, so the beginning of a long copy comes out the same as the whole.\n\n";
  while (page.size() < 3'000'000) page += paragraph;
  const std::size_t characters = 5000;
  EXPECT_EQ(ReflowHead(page, characters), FirstCharacters(Reflow(page), characters));
  EXPECT_EQ(ReflowHead("short", characters), "short");
}

}  // namespace
}  // namespace talvo
