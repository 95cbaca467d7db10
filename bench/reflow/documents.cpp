#include "reflow/documents.h"

#include <cmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "text/characters.h"
#include "text/utf8.h"

namespace talvo::bench {

namespace {

bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t\f\r") == std::string::npos;
}

std::string Trimmed(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : line.substr(start);
}

// A line that CommonMark ends with a hard break: two spaces or a backslash.
bool HardBreak(const std::string& line) {
  return (line.size() >= 2 && line.compare(line.size() - 2, 2, "  ") == 0) ||
         (!line.empty() && line.back() == '\\');
}

// A row of a pipe table, which CommonMark reads as a paragraph.
bool TableRow(const std::string& line) {
  const std::string text = Trimmed(line);
  return (!text.empty() && text.front() == '|') || text.find(" | ") != std::string::npos;
}

struct Units {
  Sample& sample;
  const std::vector<std::string>& lines;
  void Structure(int first, int last) {
    for (int i = first; i <= last; ++i)
      if (!Blank(lines[i]))
        sample.truth.push_back(Trimmed(lines[i])), sample.multiLine.push_back(false);
  }
  // Lines first..last of one paragraph; a block quote's marks after its first line go.
  void Paragraph(int first, int last, bool quoted) {
    std::string unit = Trimmed(lines[first]);
    for (int i = first + 1; i <= last; ++i) {
      std::string line = Trimmed(lines[i]);
      if (quoted)
        line = Trimmed(line.substr(line.find_first_not_of('>') == std::string::npos
                                       ? line.size()
                                       : line.find_first_not_of('>')));
      unit += " " + line;
    }
    sample.truth.push_back(unit);
    sample.multiLine.push_back(last > first);
  }
};

bool Inside(cmark_node* node, cmark_node_type type) {
  for (cmark_node* up = cmark_node_parent(node); up; up = cmark_node_parent(up))
    if (cmark_node_get_type(up) == type) return true;
  return false;
}

}  // namespace

namespace {

// The paragraphs; a hard line break ends a unit where `hardBreaks` (a reader sees a line end
// there), not in a paragraph set on one line.
Sample Markdown(const std::string& name, const std::string& source, bool hardBreaks) {
  Sample sample{name, source, {}, {}, "", false};
  const std::vector<std::string> lines = Lines(source);
  const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(
      cmark_parse_document(source.data(), source.size(), CMARK_OPT_DEFAULT), cmark_node_free);
  const std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> iter(cmark_iter_new(document.get()),
                                                                     cmark_iter_free);
  Units units{sample, lines};
  const int count = static_cast<int>(lines.size());
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter.get());
    const int first = cmark_node_get_start_line(node) - 1;
    const int last = std::min(cmark_node_get_end_line(node), count) - 1;
    if (first < 0 || first > last) continue;
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_HEADING:
      case CMARK_NODE_CODE_BLOCK:
      case CMARK_NODE_HTML_BLOCK:
      case CMARK_NODE_THEMATIC_BREAK:
        units.Structure(first, last);
        break;
      case CMARK_NODE_PARAGRAPH: {
        bool table = false;
        for (int i = first; i <= last; ++i) table = table || TableRow(lines[i]);
        if (table) {
          units.Structure(first, last);
          break;
        }
        const bool quoted = Inside(node, CMARK_NODE_BLOCK_QUOTE);
        int start = first;
        for (int i = first; i <= last; ++i)
          if ((hardBreaks && HardBreak(lines[i])) || i == last) {
            units.Paragraph(start, i, quoted);
            start = i + 1;
          }
        break;
      }
      default:
        break;
    }
  }
  for (const std::string& unit : sample.truth) sample.reference += unit + "\n";
  return sample;
}

}  // namespace

Sample MarkdownSample(const std::string& name, const std::string& source) {
  return Markdown(name, source, true);
}

std::string OneParagraphALine(const std::string& source) {
  const Sample sample = Markdown("", source, false);
  std::string text;
  for (const std::string& unit : sample.truth) text += unit + "\n";
  return text;
}

Sample ChangelogSample(const std::string& name, const std::string& text) {
  Sample sample{name, text, {}, {}, "", false};
  const std::vector<std::string> lines = Lines(text);
  std::string unit;
  std::size_t markerIndent = 0;
  int unitLines = 0;
  const auto flush = [&] {
    if (unitLines) sample.truth.push_back(unit), sample.multiLine.push_back(unitLines > 1);
    unit.clear();
    unitLines = 0;
  };
  for (const std::string& line : lines) {
    if (Blank(line)) {
      flush();
      continue;
    }
    const std::size_t indent = line.find_first_not_of(' ');
    const std::string body = line.substr(indent);
    const bool marker = indent > 0 && body.size() > 2 &&
                        (body[0] == '*' || body[0] == '-' || body[0] == '+') && body[1] == ' ';
    if (unitLines && !marker && indent > markerIndent && body.rfind("-- ", 0) != 0) {
      unit += " " + body;
      ++unitLines;
      continue;
    }
    flush();
    unit = body;
    unitLines = 1;
    markerIndent = marker ? indent : std::string::npos;
    if (!marker) flush();  // an entry's first line, a name in brackets, a signature
  }
  flush();
  for (const std::string& u : sample.truth) sample.reference += u + "\n";
  return sample;
}

std::vector<std::string> Passages(const std::string& text, std::size_t size) {
  std::vector<std::string> passages;
  std::string passage;
  std::size_t count = 0;
  bool any = false;
  for (const std::string& line : Lines(text)) {
    const bool blank = Blank(line);
    if (count >= size || (blank && count >= size / 2)) {
      if (any) passages.push_back(passage);
      passage.clear(), count = 0, any = false;
      if (blank) continue;
    }
    if (count == 0 && blank) continue;
    passage += line + "\n";
    ++count;
    any = any || !blank;
  }
  if (any) passages.push_back(passage);
  return passages;
}

std::vector<std::string> FortuneEntries(const std::string& text) {
  std::vector<std::string> entries;
  std::string entry;
  for (const std::string& line : Lines(text)) {
    if (line == "%") {
      if (!Blank(entry)) entries.push_back(entry);
      entry.clear();
      continue;
    }
    entry += line + "\n";
  }
  if (!Blank(entry)) entries.push_back(entry);
  return entries;
}

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const char32_t c = CodePointAt(text, at, length);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
        characters::NoBreakSpace(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.append(text, at, length);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

int GluedWords(const std::string& copied, const std::string& reflowed, const std::string& truth) {
  std::map<std::string, int> out, in;
  for (const std::string& word : Words(reflowed)) ++out[word];
  for (const std::string& word : Words(copied)) ++in[word];
  const std::vector<std::string> trueWords = Words(truth);
  const std::set<std::string> right(trueWords.begin(), trueWords.end());
  int glued = 0;
  std::vector<std::string> previous;
  for (const std::string& line : Lines(copied)) {
    const std::vector<std::string> words = Words(line);
    if (!words.empty() && !previous.empty()) {
      const std::string& a = previous.back();
      const std::string& b = words.front();
      const char32_t end = LastCodePoint(a);
      // A hyphen repaired or kept, and two Chinese or Japanese characters, join with nothing
      // by design.
      const bool allowed =
          end == '-' || end == 0x2010 || end == 0xAD ||
          (characters::JoinsWithoutSpace(end) && characters::JoinsWithoutSpace(FirstCodePoint(b)));
      // More of the two together than the copy had, where the true text has them apart.
      if (!allowed && out[a + b] > in[a + b] && !right.count(a + b)) {
        ++glued;
        if (std::getenv("TALVO_SHOW_GLUED"))
          std::fprintf(stderr, "glued: %s + %s\n", a.c_str(), b.c_str());
      }
    }
    if (!words.empty()) previous = words;
  }
  return glued;
}

}  // namespace talvo::bench
