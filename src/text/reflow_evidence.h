// Whether a copy, or a block of it, shows it was wrapped at a margin. Only then are its lines
// joined: a table, code, a poem, a list or text with one paragraph a line passes unchanged.
#pragma once

#include <vector>

#include "text/reflow_joins.h"
#include "text/reflow_lines.h"

namespace talvo::reflow {

// Source code: a third of the lines or more read as code (operators, calls, statements
// ending in ';', blocks), wrapped comments and all.
bool LooksLikeCode(const std::vector<Line>& lines);

// What the breaks of one block (lines between blank lines) say.
struct Evidence {
  int full = 0;        // breaks where the next word would not have fitted
  int ended = 0;       // long lines ended where the next word would have fitted
  int overlong = 0;    // lines beyond the margin that could have been broken before it
  int verse = 0;       // breaks in mid-sentence before a capital, as each line of a poem starts
  int punctuated = 0;  // breaks after a comma, a stop or a colon, as most lines of verse end
  int carried = 0;     // breaks the text's form carries on (a list item's hanging text)
  void Add(const Line& a, const Line& b, Verdict verdict);
  void AddLine(const Line& line, const Layout& layout);
  void Add(const Evidence& other);
  bool Wrapped(const Layout& layout) const;
};

}  // namespace talvo::reflow
