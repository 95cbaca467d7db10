// Whether a line runs on from the unit before it: the reflow's decision, apart from how the
// joined text is put together.
#pragma once

#include <string_view>
#include <vector>

#include "text/reflow_lines.h"

namespace talvo::reflow {

// How the text is laid out: the margin its filled lines reach and whether it is counted in
// columns.
struct Layout {
  bool monospace = false;
  int margin = 0;
  bool justified = false;  // only monospace text is padded to its margin
  // Two spaces after a sentence, as plain text filled by Emacs or groff keeps them.
  bool sentenceSpaced = false;
  int lines = 0;          // how many lines end at the margin
  bool markdown = false;  // Markdown source, whose paragraphs are whole however wrapped
};
// Measures the lines and finds their layout.
Layout LayoutOf(std::vector<Line>& lines);

// The unit being built: its lines so far.
struct Unit {
  const Line* first = nullptr;
  const Line* last = nullptr;
  int lines = 0;
};

enum class Verdict {
  Join,  // the line runs on: the one before was broken only because it was full
  // The text's form carries the line on, wherever the one before ended: a list item's text
  // hanging below its first word, a Markdown paragraph's next line.
  Carried,
  Short,  // it would run on, but the next word would have fitted: the writer broke there
  Apart,  // it starts a unit of its own (blank, an item, a heading, code, a table row...)
};
Verdict Joins(const Unit& unit, const Line& b, const Layout& layout);

// A sentence broken at the line end: A ends in a word or a comma, B goes on in lower case.
bool MidSentence(const Line& a, const Line& b);
// As long as lines of wrapped prose are (60 columns or so).
bool LongLine(const Line& a, const Layout& layout);

bool SentenceEnd(char32_t c);
// A path or an address ("a/b", "https://...", "www.").
bool UrlLike(std::string_view word);
// An address with a scheme or "www.".
bool Address(std::string_view word);
std::string_view LastWord(std::string_view text);
std::string_view FirstWord(std::string_view text);
bool OneOf(char32_t c, std::string_view set);

}  // namespace talvo::reflow
