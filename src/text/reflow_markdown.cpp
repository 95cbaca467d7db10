#include "text/reflow_markdown.h"

#include <cctype>
#include <string_view>

namespace talvo::reflow {

namespace {

bool Link(std::string_view body) {
  for (std::size_t close = body.find(']'); close != std::string_view::npos;
       close = body.find(']', close + 1)) {
    const std::size_t open = body.rfind('[', close);
    // A link's text is words, not an option or a letter of a synopsis ("[-a]", "%[p][l]R").
    if (open == std::string_view::npos || close < open + 3 || close + 1 >= body.size() ||
        !std::isalnum(static_cast<unsigned char>(body[open + 1])) ||
        body.substr(open, close - open).find(']') != std::string_view::npos)
      continue;
    const char next = body[close + 1];
    // Its target is an address or a path, with no space in it.
    const std::size_t end = body.find(next == '(' ? ')' : ']', close + 1);
    // ("[words][name]" only: "[class][+|-]" is a synopsis.)
    const bool words = body.substr(open, close - open).find(' ') != std::string_view::npos;
    if ((next == '(' || (next == '[' && words)) && end != std::string_view::npos &&
        body.substr(close + 2, end - close - 2).find(' ') == std::string_view::npos &&
        (next == '[' || end > close + 3))
      return true;
    // A definition: "[name]: https://..."
    if (open == 0 && next == ':' && close + 2 < body.size() && body[close + 2] == ' ') return true;
  }
  return false;
}

// Two to six '#' and a space: one '#' is as often a script's comment.
bool SubHeading(std::string_view body) {
  const std::size_t marks = body.find_first_not_of('#');
  return marks >= 2 && marks <= 6 && marks < body.size() && body[marks] == ' ';
}

// A tag opens an HTML block ("<p align="center">", "</details>", "<!-- -->").
bool Tag(std::string_view body) {
  return body.size() >= 2 && body[0] == '<' &&
         (std::isalpha(static_cast<unsigned char>(body[1])) || body[1] == '/' || body[1] == '!');
}

}  // namespace

bool MarkdownSource(const std::vector<Line>& lines) {
  // Nobody who wraps Markdown by hand leaves a line this long where it could have been
  // broken: a copy with many such is written a paragraph a line, where a line break is the
  // writer's.
  constexpr int kWrappedColumns = 100;
  bool blank = false, sign = false;
  int text = 0, unwrapped = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    blank = blank || line.blank;
    if (line.blank) continue;
    const std::string_view body = line.body;
    // A heading starts a block and a line of text follows it, where a script's banner of
    // comments has more comments around it ("##" / "## Functions to rename..." / "##").
    const bool heading = SubHeading(body) && (i == 0 || lines[i - 1].blank) &&
                         (i + 1 == lines.size() || lines[i + 1].body.rfind('#', 0) != 0);
    sign = sign || heading || body.rfind("```", 0) == 0 || body.rfind("~~~", 0) == 0 || Link(body);
    if (line.code || line.table || line.fenced || line.heading) continue;
    ++text;
    unwrapped += line.lastSpace > kWrappedColumns;
  }
  return blank && sign && unwrapped * 10 <= text;
}

Verdict MarkdownJoins(const Line& a, const Line& b) {
  if (Separate(a, b) || b.itemText > 0 || Tag(a.body) || Tag(b.body)) return Verdict::Apart;
  if (a.raw.size() >= 2 && a.raw.substr(a.raw.size() - 2) == "  ") return Verdict::Apart;
  return Verdict::Carried;
}

}  // namespace talvo::reflow
