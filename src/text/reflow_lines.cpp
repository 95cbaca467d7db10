#include "text/reflow_lines.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "text/characters.h"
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
    if (c == 0xAD) {
      softHyphenAtEnd = raw.find_first_not_of(" \t", at + length) == std::string_view::npos;
      continue;
    }
    if (NoBreakSpace(c))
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
  const char last = body.back();
  return last == '{' || last == '}' || last == '\\' || DrawnTable(body);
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
    const std::size_t space = line.body.find(' ');
    line.firstWord = Width(std::string_view(line.body).substr(0, space), monospace);
  }
}

std::vector<Line> ParseLines(std::string_view utf8, bool& crlf) {
  std::vector<Line> lines;
  crlf = false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = utf8.find('\n', start);
    std::string_view raw = utf8.substr(start, end == std::string_view::npos ? end : end - start);
    if (!raw.empty() && raw.back() == '\r') {
      raw.remove_suffix(1);
      if (lines.empty()) crlf = true;
    }
    Line line;
    while (!raw.empty() && raw.front() == '\f') {
      line.pageBreak = true;
      raw.remove_prefix(1);
    }
    std::string text = Clean(raw, line.softHyphen);
    // The quote prefix: '>' marks with at most one space after each.
    std::size_t at = 0;
    while (at < text.size() && text[at] == '>') {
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
    if (!line.blank) {
      const Marker marker = ItemMarker(line.body);
      line.item = marker != Marker::None;
      line.option = marker == Marker::Option;
      line.code = Code(line.body);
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
  return lines;
}

Margin RightMargin(const std::vector<Line>& lines, int narrowest) {
  std::vector<int> ends;
  std::map<int, int> padded;  // lines with runs of spaces inside, by where they end
  for (const Line& line : lines) {
    if (line.blank || line.code) continue;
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
    if (near * 3 <= mode->second) return {mode->first, true};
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
    int best = 0;
    for (std::size_t top = 0, bottom = 0; top < ends.size(); ++top) {
      weight += 1LL * ends[top] * ends[top];
      for (; ends[bottom] * 10 < ends[top] * 9; ++bottom)
        weight -= 1LL * ends[bottom] * ends[bottom];
      if (top + 1 - bottom >= fewest && ends[top] >= floor && weight >= most)
        most = weight, best = ends[top];
    }
    return best;
  };
  for (std::size_t fewest = 3; fewest > 0; --fewest)
    if (const int best = band(fewest, narrowest)) return {best, false};
  return {band(1, 0), false};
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
