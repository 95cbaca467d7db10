// The reflow's view of one line: its quote prefix, indentation, what it starts with, how
// far it reaches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvo::reflow {

struct Line {
  std::string_view raw;    // the line as copied, without its line end
  std::size_t bodyAt = 0;  // where the prefix (quote, indentation) ends in `raw`
  std::string quote;       // the mail quote prefix as it stands ("> ", ">> "), or ""
  int depth = 0;           // how many '>' it holds
  int indent = 0;          // columns of white space before the body (tabs to the next 8)
  std::string body;        // without the prefix, the indentation and white space at the end
  bool blank = true;
  bool softHyphen = false;  // the line ended in U+00AD: a word broken there
  bool pageBreak = false;   // a form feed started it
  int end = 0;              // columns (monospace) or proportional width where it ends
  int firstWord = 0;        // the same for its first word (a Markdown link is one)
  int firstBreak = 0;       // the same up to where it could first break (Chinese and Japanese
                            // break between any two characters)
  int lastSpace = 0;        // where its last space is, in columns (monospace)
  int reach = 0;            // where full lines around it end (a PDF's indented block)
  bool item = false;        // starts a list item: a bullet, a number, an option tag
  bool option = false;      // the item is an option tag ("-a", "--all")
  int itemText = 0;         // where a bullet's or a number's item text starts, in columns
  bool code = false;        // a line of code, a shell or Python prompt
  bool table = false;       // a row of values between tabs, commas or semicolons
  bool codeLike = false;    // reads as code: an operator prose does not write, a call
  bool fenced = false;      // between Markdown's code fences, or one of them
  bool heading = false;     // a Markdown heading or the line under one
  bool separated = false;   // values between commas or semicolons with no space after them
  std::vector<int> gaps;    // columns where text resumes after 2 or more spaces
  int widestGap = 0;
};

// Whether B starts anew after A whatever their lengths: a blank line or a page break, another
// quote depth, or either line code, a table row, fenced or a heading.
bool Separate(const Line& a, const Line& b);

// The text's lines, with soft hyphens dropped and no-break spaces made spaces; whether the
// first line ended "\r\n".
std::vector<Line> ParseLines(std::string_view utf8, bool& crlf);

// A terminal's or a plain text's lines are indented or padded with runs of spaces; a PDF
// viewer's copy has neither.
bool LooksMonospace(const std::vector<Line>& lines);
// Sets where each line ends and how wide its first word is, in columns or in proportional
// width.
void Measure(std::vector<Line>& lines, bool monospace);

// Where a full line ends: the columns (or width) most wrapped lines of the text reach, at
// least `narrowest` where lines reach that far.
struct Margin {
  int column = 0;
  // Filled lines padded to reach it exactly, as groff and other formatters set text for a
  // terminal: a line short of it ends its paragraph.
  bool justified = false;
  int lines = 0;  // how many lines end at it (within a tenth of it, in ragged text)
};
Margin RightMargin(const std::vector<Line>& lines, int narrowest);
// Sets each line's reach: a PDF viewer's copy has lost the indentation of a nested block,
// whose full lines end short of the text's margin.
void LocalMargins(std::vector<Line>& lines, int margin);

}  // namespace talvo::reflow
