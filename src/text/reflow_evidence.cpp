#include "text/reflow_evidence.h"

#include <cctype>
#include <string_view>

#include "text/characters.h"
#include "text/utf8.h"

namespace talvo::reflow {

namespace {

using namespace characters;

bool Identifier(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A line that reads as code: an operator prose does not write, a call ("f(x)", not "ls(1)"),
// a statement or a block's start or end, a comment's marks.
bool CodeLike(const Line& line) {
  if (line.blank) return false;
  if (line.code || line.table) return true;
  const std::string_view body = line.body;
  static const char* const kOperators[] = {" = ", "==", "!=", "->",  "::", "+=", "&&",
                                           "||",  "/*", "*/", "();", "=>", "<-", ":="};
  for (const char* op : kOperators)
    if (body.find(op) != std::string_view::npos) return true;
  const char last = body.back();
  if (last == ';' || last == '(' || last == '[' || last == '=') return true;
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "):") == 0) return true;
  // A call: a name and an opening bracket with no space between, followed by no manual
  // section ("ls(1)").
  for (std::size_t at = body.find('('); at != std::string_view::npos; at = body.find('(', at + 1)) {
    if (at == 0 || !Identifier(body[at - 1])) continue;
    const bool section = at + 2 < body.size() &&
                         std::isdigit(static_cast<unsigned char>(body[at + 1])) &&
                         body.find(')', at) <= at + 4;
    if (!section) return true;
  }
  return false;
}

}  // namespace

bool LooksLikeCode(const std::vector<Line>& lines) {
  int code = 0, text = 0;
  for (const Line& line : lines) {
    if (line.blank) continue;
    ++text;
    code += CodeLike(line);
  }
  return text > 0 && code * 3 >= text;
}

void Evidence::Add(const Line& a, const Line& b, Verdict verdict) {
  if (verdict == Verdict::Apart) return;
  full += verdict == Verdict::Join;
  ended += verdict == Verdict::Short;
  const char32_t end = LastCodePoint(a.body);
  if (SentenceEnd(end) || end == '-' || end == 0x2010 || !Upper(FirstCodePoint(b.body))) return;
  // A name written with more capitals ("HTTPS", "GitHub", "HOME_DIR") starts no verse.
  const std::string_view word = b.body.substr(0, b.body.find(' '));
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
}

constexpr int kOverlongWeight = 3;

bool Evidence::Wrapped(const Layout& layout) const {
  if (full == 0) return false;
  // Padding to one column is evidence enough.
  if (layout.justified) return full >= ended;
  // Each line of a poem starts with a capital.
  if (verse >= 2 && verse * 3 > (full + ended) * 2) return false;
  // A line that could have been broken before the margin and was not weighs most: wrapped
  // text has none.
  return full >= ended + kOverlongWeight * overlong;
}

}  // namespace talvo::reflow
