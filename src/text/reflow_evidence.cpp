#include "text/reflow_evidence.h"

#include <cctype>
#include <string_view>

#include "text/characters.h"
#include "text/utf8.h"

namespace talvo::reflow {

using namespace characters;

bool LooksLikeCode(const std::vector<Line>& lines) {
  int code = 0, text = 0;
  for (const Line& line : lines) {
    // Code a Markdown text fences off says nothing of the text around it.
    if (line.blank || line.fenced) continue;
    ++text;
    code += line.code || line.table || line.codeLike;
  }
  return text > 0 && code * 3 >= text;
}

void Evidence::Add(const Line& a, const Line& b, Verdict verdict) {
  if (verdict == Verdict::Apart) return;
  full += verdict == Verdict::Join || verdict == Verdict::Carried;
  ended += verdict == Verdict::Short;
  if (verdict == Verdict::Carried) {
    ++carried;
    return;
  }
  const char32_t end = LastCodePoint(a.body);
  punctuated += OneOf(end, ",;:.!?");
  if (SentenceEnd(end) || end == '-' || end == 0x2010 || !Upper(FirstCodePoint(b.body))) return;
  // A name written with more capitals ("HTTPS", "GitHub", "HOME_DIR") starts no verse.
  const std::string_view word = std::string_view(b.body).substr(0, b.body.find(' '));
  std::size_t length = 0;
  CodePointAt(word, 0, length);
  for (std::size_t at = length; at < word.size(); at += length)
    if (Upper(CodePointAt(word, at, length)) || word[at] == '_') return;
  ++verse;
}

void Evidence::AddLine(const Line& line, const Layout& layout) {
  // A PDF viewer merges lines, so only a plain text's lines count.
  if (line.blank || line.code || line.table || layout.justified || !layout.monospace) return;
  // The line could have been broken before the margin and was not.
  if (line.lastSpace > layout.margin) ++overlong;
}

void Evidence::Add(const Evidence& other) {
  full += other.full, ended += other.ended, overlong += other.overlong, verse += other.verse;
  punctuated += other.punctuated, carried += other.carried;
}

constexpr int kOverlongWeight = 3;

bool Evidence::Wrapped(const Layout& layout) const {
  if (full == 0) return false;
  // Padding to one column is evidence enough.
  if (layout.justified) return full >= ended;
  // Each line of a poem starts with a capital, and nearly every one ends in punctuation
  // (wrapped prose breaks mostly between two words).
  const int breaks = full + ended;
  if (verse >= 2 && verse * 3 > breaks * 2) return false;
  const int unformed = breaks - carried;
  if (unformed >= 3 && punctuated * 4 >= unformed * 3) return false;
  // A line that could have been broken before the margin and was not weighs most: wrapped
  // text has none.
  return full >= ended + kOverlongWeight * overlong;
}

}  // namespace talvo::reflow
