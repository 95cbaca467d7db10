#include "text/reflow_lines.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "text/characters.h"
#include "text/reflow_fences.h"
#include "text/utf8.h"

namespace talvo::reflow {

namespace {

using namespace characters;

int Width(std::string_view utf8, bool monospace) {
  int width = 0;
  std::size_t length = 0;
  for (std::size_t at = 0; at < utf8.size(); at += length) {
    const char32_t c = CodePointAt(utf8, at, length);
    width += monospace ? (Wide(c) ? 2 : 1) : ProportionalWidth(c);
  }
  return width;
}

// The line with soft hyphens dropped and no-break spaces made spaces.
std::string Clean(std::string_view raw, bool& softHyphenAtEnd) {
  std::string out;
  out.reserve(raw.size());
  softHyphenAtEnd = false;
  std::size_t length = 0;
  for (std::size_t at = 0; at < raw.size(); at += length) {
    const char32_t c = CodePointAt(raw, at, length);
    // (A stray byte comes back as itself: 0xAD or 0xA0 alone is no character.)
    const bool character = c < 0x80 || length > 1;
    if (c == 0xAD && character) {
      softHyphenAtEnd = raw.find_first_not_of(" \t", at + length) == std::string_view::npos;
      continue;
    }
    if (NoBreakSpace(c) && character)
      out += ' ';
    else
      out.append(raw.substr(at, length));
  }
  return out;
}

enum class Marker { None, Bullet, Option };

// What list item the body starts with: a bullet or a number ("- ", "2. ", "(b) "), an option
// tag ("-a", "--all", "-a, --all   text"), or none.
Marker ItemMarker(const std::string& body) {
  static const char* const kBullets[] = {"\u2022", "\u25e6", "\u25aa", "\u2023", "\u00b7",
                                         "\u2013", "\u2014", "*",      "-",      "+"};
  for (const char* bullet : kBullets) {
    const std::string_view b(bullet);
    if (body.size() > b.size() && body.compare(0, b.size(), b) == 0 && body[b.size()] == ' ')
      return Marker::Bullet;
  }
  const std::size_t at = body[0] == '(' ? 1 : 0;
  const std::size_t digits = body.find_first_not_of("0123456789", at);
  if (digits != std::string::npos && digits > at && digits - at <= 3 && digits + 1 < body.size()) {
    const char close = body[digits];
    if ((close == '.' || close == ')') && body[digits + 1] == ' ' && (at == 0 || close == ')'))
      return Marker::Bullet;
  }
  // A letter item: "a) ", "(b) ".
  if (body.size() > at + 2 && Lower(static_cast<unsigned char>(body[at])) && body[at + 1] == ')' &&
      body[at + 2] == ' ')
    return Marker::Bullet;
  if (body.size() >= 2 && body[0] == '-') {
    const std::size_t name = body.find_first_not_of('-');
    if (name != std::string::npos && name <= 2 &&
        std::isalnum(static_cast<unsigned char>(body[name])))
      return Marker::Option;
  }
  return Marker::None;
}

bool BoxDrawing(char32_t c) {
  return c >= 0x2500 && c <= 0x257F;
}

// A row or rule of a drawn table: box-drawing characters at either end ("│a │ b│",
// "├───┤"), or ASCII ones ("| a | b |", "+---+").
bool DrawnTable(const std::string& body) {
  std::size_t length = 0;
  if (BoxDrawing(CodePointAt(body, 0, length)) ||
      BoxDrawing(CodePointAt(body, LastStart(body, 0, body.size()), length)))
    return true;
  return (body.size() >= 2 && body.front() == '|' && body.back() == '|') ||
         body.rfind("+-", 0) == 0 || body.rfind("+=", 0) == 0;
}

bool Code(const std::string& body) {
  static const char* const kPrompts[] = {"$ ", "% ", ">>> ", "#include", "//"};
  for (const char* prompt : kPrompts)
    if (body.rfind(prompt, 0) == 0) return true;
  // A preprocessor line or a script's first line ("#ifndef", "#!/bin/sh"); a Markdown
  // heading has a space after its '#'.
  if (body.size() > 1 && body[0] == '#' &&
      (Lower(static_cast<unsigned char>(body[1])) || body[1] == '!'))
    return true;
  const char last = body.back();
  return last == '{' || last == '}' || last == '\\' || DrawnTable(body);
}

bool Identifier(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A line that reads as code: an operator prose does not write, a call ("f(x)", not "ls(1)"),
// a statement or a block's start or end, a comment's marks.
bool CodeLike(std::string_view body) {
  // A comment of a script or a program, a documentation string's quotes.
  static const char* const kComments[] = {"# ", "// ", "/* ", "\"\"\"", "'''"};
  for (const char* comment : kComments)
    if (body.rfind(comment, 0) == 0) return true;
  if (body == "#") return true;
  static const char* const kOperators[] = {" = ", "==", "!=", "->",  "::", "+=", "&&",
                                           "||",  "/*", "*/", "();", "=>", "<-", ":="};
  for (const char* op : kOperators)
    if (body.find(op) != std::string_view::npos) return true;
  // A shell's variables and substitutions, and its blocks' words ("if [ -n "$X" ]; then",
  // "fi").
  for (const char* shell : {"${", "$(", "\"$", "; then", "; do"})
    if (body.find(shell) != std::string_view::npos) return true;
  for (const char* word : {"fi", "done", "esac", "else", ";;", "return", "pass", "echo"})
    if (body == word) return true;
  // A script's output lines ("echo \"Usage: ...\"", "printf '%s\n' ...").
  for (const char* command : {"echo \"", "echo '", "printf \"", "printf '"})
    if (body.rfind(command, 0) == 0) return true;
  // Python's statements ("def f(x):", "import os", "for key in keys:", "self.x").
  const auto starts = [&](std::string_view start) { return body.rfind(start, 0) == 0; };
  const bool colon = body.back() == ':';
  if ((starts("def ") && body.find('(') != std::string_view::npos) || starts("import ") ||
      (starts("from ") && body.find(" import ") != std::string_view::npos) ||
      (starts("class ") && colon) || (starts("for ") && colon && body.find(" in ") != body.npos) ||
      ((starts("if ") || starts("elif ") || starts("while ") || starts("with ") ||
        starts("except") || starts("try") || starts("finally") || starts("else")) &&
       colon) ||
      ((starts("return ") || starts("raise ") || starts("yield ")) && body.back() != '.') ||
      body.find("self.") != std::string_view::npos)
    return true;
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

// A Markdown heading ("## Title"), or a rule: a line of one sign ("=====", "#####").
bool Heading(const std::string& body) {
  const std::size_t marks = body.find_first_not_of('#');
  if (marks > 0 && marks <= 6 && marks < body.size() && body[marks] == ' ') return true;
  return body.size() >= 3 && std::ispunct(static_cast<unsigned char>(body[0])) &&
         body.find_first_not_of(body[0]) == std::string::npos;
}

// Values between commas or semicolons with no space after them ("1.1,Buzz,buzz,1993-08-16"),
// as a spreadsheet or a data file writes a row; a number's thousands ("1,000") are not.
bool SeparatedValues(const std::string& body) {
  int separators = 0;
  for (std::size_t at = body.find_first_of(",;"); at != std::string::npos && at + 1 < body.size();
       at = body.find_first_of(",;", at + 1)) {
    const unsigned char next = static_cast<unsigned char>(body[at + 1]);
    if (next == ' ') continue;
    const bool thousands =
        at > 0 && std::isdigit(static_cast<unsigned char>(body[at - 1])) && body.size() >= at + 4 &&
        std::isdigit(next) && std::isdigit(static_cast<unsigned char>(body[at + 2])) &&
        std::isdigit(static_cast<unsigned char>(body[at + 3])) &&
        (body.size() == at + 4 || !std::isdigit(static_cast<unsigned char>(body[at + 4])));
    if (!thousands) ++separators;
  }
  return separators >= 2;
}

// A Python session's prompts (">>> ", "... ") look like mail quoting three deep; a mail
// quoted that deep also has lines quoted once or twice.
bool PythonSession(std::string_view utf8) {
  bool prompt = false;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    if (line.rfind(">>> ", 0) == 0 || line == ">>>") prompt = true;
    const std::size_t marks = line.find_first_not_of('>');
    if (!line.empty() && line[0] == '>' && marks != std::string_view::npos && marks < 3)
      return false;
    start = end + 1;
  }
  return prompt;
}

}  // namespace

bool LooksMonospace(const std::vector<Line>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const Line& line) { return line.indent > 0 || !line.gaps.empty(); });
}

void Measure(std::vector<Line>& lines, bool monospace) {
  for (Line& line : lines) {
    if (line.blank) continue;
    line.end = (monospace ? line.indent : 0) + Width(line.body, monospace);
    const std::string_view body = line.body;
    std::size_t space = std::min(body.find(' '), body.size());
    // A Markdown link ("[the text](address)") is set whole where it can be.
    if (body[0] == '[') {
      const std::size_t link = body.find("](");
      const std::size_t close = link == std::string_view::npos ? link : body.find(')', link);
      if (close != std::string_view::npos) space = std::min(body.find(' ', close), body.size());
    }
    line.firstWord = Width(body.substr(0, space), monospace);
    // Chinese and Japanese break between any two characters: the first of them is what
    // would have had to fit.
    std::size_t length = 0;
    line.firstBreak = JoinsWithoutSpace(CodePointAt(body, 0, length))
                          ? Width(body.substr(0, length), monospace)
                          : line.firstWord;
    // The last space where the line could have been broken (not inside a link's "[text]").
    std::size_t last = std::string_view::npos;
    int brackets = 0;
    for (std::size_t at = 0; at < body.size(); ++at) {
      brackets += body[at] == '[' ? 1 : body[at] == ']' && brackets > 0 ? -1 : 0;
      if (body[at] == ' ' && brackets == 0) last = at;
    }
    line.lastSpace =
        last == std::string_view::npos ? 0 : line.indent + Width(body.substr(0, last), true);
  }
}

bool Separate(const Line& a, const Line& b) {
  return b.blank || b.pageBreak || a.depth != b.depth || a.code || b.code || a.table || b.table ||
         a.fenced || b.fenced || a.heading || b.heading;
}

std::vector<Line> ParseLines(std::string_view utf8, bool& crlf) {
  std::vector<Line> lines;
  crlf = false;
  const bool session = PythonSession(utf8);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = utf8.find('\n', start);
    std::string_view raw = utf8.substr(start, end == std::string_view::npos ? end : end - start);
    if (!raw.empty() && raw.back() == '\r') {
      raw.remove_suffix(1);
      if (lines.empty()) crlf = true;
    }
    Line line;
    line.raw = raw;
    std::size_t feeds = 0;
    while (feeds < raw.size() && raw[feeds] == '\f') {
      line.pageBreak = true;
      ++feeds;
    }
    std::string text = Clean(raw.substr(feeds), line.softHyphen);
    // The quote prefix: '>' marks with at most one space after each.
    std::size_t at = 0;
    while (!session && at < text.size() && text[at] == '>') {
      ++line.depth;
      ++at;
      if (at < text.size() && text[at] == ' ' && at + 1 < text.size() && text[at + 1] == '>') ++at;
    }
    if (line.depth > 0 && at < text.size() && text[at] == ' ') ++at;
    line.quote = text.substr(0, at);
    for (; at < text.size() && (text[at] == ' ' || text[at] == '\t'); ++at)
      line.indent = text[at] == '\t' ? (line.indent / 8 + 1) * 8 : line.indent + 1;
    std::size_t stop = text.find_last_not_of(" \t\r\v");
    line.body =
        stop == std::string::npos || stop < at ? std::string() : text.substr(at, stop + 1 - at);
    line.blank = line.body.empty();
    // Where the body starts in the raw line (cleaning changed no-break spaces' lengths).
    line.bodyAt = feeds;
    for (std::size_t cleaned = 0, length = 0; cleaned < at && line.bodyAt < raw.size();
         line.bodyAt += length) {
      const char32_t c = CodePointAt(raw, line.bodyAt, length);
      if (c != 0xAD || length == 1) ++cleaned;
    }
    if (!line.blank) {
      const Marker marker = ItemMarker(line.body);
      line.item = marker != Marker::None;
      line.option = marker == Marker::Option;
      if (marker == Marker::Bullet) {
        // The marker and the spaces after it ("* ", "12.  ", "•   ").
        const std::size_t space = line.body.find(' ');
        const std::size_t text = line.body.find_first_not_of(' ', space);
        if (text != std::string::npos)
          line.itemText = line.indent + Width(std::string_view(line.body).substr(0, text), true);
      }
      line.code = Code(line.body) || (session && line.body.rfind("... ", 0) == 0);
      line.table = line.body.find('\t') != std::string::npos;
      line.heading = Heading(line.body);
      line.codeLike = CodeLike(line.body);
      line.separated = SeparatedValues(line.body);
      for (std::size_t gap = line.body.find("  "); gap != std::string::npos;
           gap = line.body.find("  ", gap)) {
        const std::size_t resume = line.body.find_first_not_of(' ', gap);
        line.gaps.push_back(line.indent +
                            Width(std::string_view(line.body).substr(0, resume), true));
        line.widestGap = std::max(line.widestGap, static_cast<int>(resume - gap));
        gap = resume;
      }
    }
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  MarkFences(lines);
  // The title a rule underlines ("iso-codes 3.74" / "--------------") is a heading too.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].heading && lines[i].body.find_first_not_of("-=") == std::string::npos &&
        !lines[i - 1].blank)
      lines[i - 1].heading = true;
  // Rows of values come several together ("K,M,G,T" in a sentence is no row).
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i].table = lines[i].table ||
                     (lines[i].separated && ((i > 0 && lines[i - 1].separated) ||
                                             (i + 1 < lines.size() && lines[i + 1].separated)));
  return lines;
}

Margin RightMargin(const std::vector<Line>& lines, int narrowest) {
  std::vector<int> ends;
  std::map<int, int> padded;  // lines with runs of spaces inside, by where they end
  for (const Line& line : lines) {
    if (line.blank || line.code || line.table) continue;
    ends.push_back(line.end);
    if (!line.gaps.empty()) ++padded[line.end];
  }
  if (ends.empty()) return {};
  // Justified text: many padded lines end at one column.
  const auto mode =
      std::max_element(padded.begin(), padded.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (mode != padded.end() && mode->second >= 4 &&
      mode->second * 7 >= static_cast<int>(ends.size())) {
    // Ragged lines end as often a column or three short of it; justified ones do not.
    const auto near = std::count_if(ends.begin(), ends.end(), [&](int end) {
      return end < mode->first && end >= mode->first - 3;
    });
    if (near * 3 <= mode->second) return {mode->first, true, mode->second};
  }
  // Ragged text: the full lines crowd just short of the margin, within about a word; the
  // longest band of line ends a tenth of the margin wide ends there. Short lines (headings,
  // tags, last lines) lie below it, a few (code, lines a PDF viewer merged) beyond it.
  std::sort(ends.begin(), ends.end());
  // Lines weigh by their length squared, so that a list of short items, whose crowd is of
  // short lines, still finds the few full lines that end together.
  // A band needs a few lines: two lines a PDF viewer merged from four do not make a margin,
  // unless the copy is too short to have more; nor do a few short lines (a page's header)
  // narrower than any text is wrapped, unless all are (a list of names, kept as it is).
  const auto band = [&](std::size_t fewest, int floor) {
    long long most = 0, weight = 0;
    Margin best;
    for (std::size_t top = 0, bottom = 0; top < ends.size(); ++top) {
      weight += 1LL * ends[top] * ends[top];
      for (; ends[bottom] * 10 < ends[top] * 9; ++bottom)
        weight -= 1LL * ends[bottom] * ends[bottom];
      if (top + 1 - bottom >= fewest && ends[top] >= floor && weight >= most)
        most = weight, best = {ends[top], false, static_cast<int>(top + 1 - bottom)};
    }
    return best;
  };
  for (std::size_t fewest = 3; fewest > 0; --fewest)
    if (const Margin best = band(fewest, narrowest); best.column) return best;
  return band(1, 0);
}

void LocalMargins(std::vector<Line>& lines, int margin) {
  // The second longest of the lines around: one line a viewer merged from two does not set it.
  // A line far beyond the margin is two a viewer merged (a tag and its text, two lines of a
  // page): it tells nothing about where the lines around end.
  constexpr int kAround = 6, kNarrowestPercent = 70, kMergedPercent = 125;
  const int count = static_cast<int>(lines.size());
  std::vector<int> ends;
  for (int i = 0; i < count; ++i) {
    ends.clear();
    for (int j = std::max(0, i - kAround); j <= std::min(count - 1, i + kAround); ++j)
      if (!lines[j].blank && lines[j].end * 100 <= margin * kMergedPercent)
        ends.push_back(lines[j].end);
    std::partial_sort(ends.begin(), ends.begin() + std::min<std::size_t>(2, ends.size()),
                      ends.end(), std::greater<>());
    const int local = std::min(ends.size() >= 2 ? ends[1] : margin, margin);
    // Narrower than this, the lines around are a list of short ones, not an indented block.
    lines[i].reach = local * 100 >= margin * kNarrowestPercent ? local : margin;
  }
}

}  // namespace talvo::reflow
