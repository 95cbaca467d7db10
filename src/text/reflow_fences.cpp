#include "text/reflow_fences.h"

#include <cctype>
#include <string_view>

namespace talvo::reflow {

namespace {

constexpr std::string_view kTripleQuotes[] = {"\"\"\"", "'''"};

int Count(std::string_view body, std::string_view mark) {
  int count = 0;
  for (std::size_t at = body.find(mark); at != std::string_view::npos;
       at = body.find(mark, at + mark.size()))
    ++count;
  return count;
}

// Python's quotes open or close a string wherever they stand, so an odd count of them on a
// line changes whether the next lines are inside one.
std::string_view TripleQuotes(std::string_view body) {
  for (const std::string_view quotes : kTripleQuotes)
    if (body.find(quotes) != std::string_view::npos) return quotes;
  return {};
}

// Whether the first quotes of a copy more likely close a string opened above the copy: text
// that ends in them, or the quotes alone with no header ("def f():", "x =") before them.
bool Closes(std::string_view body, std::string_view quotes, std::string_view before) {
  const std::size_t at = body.find(quotes);
  if (Count(body, quotes) % 2 == 0) return false;
  if (at + quotes.size() != body.size()) return false;  // they open text after them
  if (at == 0) return before.empty() || !(before.back() == ':' || before.back() == '=');
  // Text before them: a string opened by an assignment or a call ("x = '''", "f('''") opens.
  const char previous = body[at - 1];
  const bool prefixed = std::isalpha(static_cast<unsigned char>(previous)) && at < 3 &&
                        body.find(' ') > at;  // r""" b''' at the line's start
  return !(prefixed || previous == '=' || previous == '(' || previous == ',' || previous == ' ');
}

// How many lines at the copy's start lie inside a comment or string opened above it.
std::size_t OpenedAbove(const std::vector<Line>& lines) {
  std::string_view before;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view body = lines[i].body;
    if (body.empty()) continue;
    // A comment's marks, not a pattern's ("lib/*/*.la", ".*/bin/").
    const bool open = body.rfind("/*", 0) == 0 || body.find(" /*") != std::string_view::npos;
    const bool close = body.size() >= 2 && body.substr(body.size() - 2) == "*/" &&
                       (body.size() == 2 || body[body.size() - 3] == ' ');
    if (close && !open) return i + 1;
    if (open) return 0;
    if (const std::string_view quotes = TripleQuotes(body); !quotes.empty())
      return Closes(body, quotes, before) ? i + 1 : 0;
    before = body;
  }
  return 0;
}

}  // namespace

void MarkFences(std::vector<Line>& lines) {
  const std::size_t opened = OpenedAbove(lines);
  for (std::size_t i = 0; i < opened; ++i) lines[i].fenced = true;
  std::string_view closing;  // what ends the fenced lines; empty outside them
  bool python = false;       // closed by an odd count of quotes
  for (std::size_t i = opened; i < lines.size(); ++i) {
    Line& line = lines[i];
    const std::string_view body = line.body;
    if (!closing.empty()) {
      line.fenced = true;
      if (python ? Count(body, closing) % 2 == 1 : body.find(closing) != std::string_view::npos)
        closing = {};
      continue;
    }
    if (const std::string_view quotes = TripleQuotes(body); !quotes.empty()) {
      line.fenced = true;
      python = true;
      if (Count(body, quotes) % 2 == 1) closing = quotes;
      continue;
    }
    for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"```", "```"},
                                      {"~~~", "~~~"},
                                      {"/*", "*/"}}) {
      if (body.rfind(open, 0) != 0) continue;
      line.fenced = true;
      python = false;
      // Closed on the same line: only that line.
      if (body.find(close, open.size()) == std::string_view::npos) closing = close;
      break;
    }
  }
}

}  // namespace talvo::reflow
