#include "reflow/corpus.h"

#include <set>
#include <sstream>
#include <unordered_set>

#include "text/characters.h"
#include "text/utf8.h"

namespace talvo::bench {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

namespace {

bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t\f") == std::string::npos;
}

int Columns(const std::string& line) {
  int columns = 0;
  std::size_t length = 0;
  for (std::size_t at = 0; at < line.size(); at += length)
    columns += characters::Wide(CodePointAt(line, at, length)) ? 2 : 1;
  return columns;
}

// A drawn table's row or rule: its cells wrap anew at every width, so no copy's lines give
// back the unwrapped row, and it is not counted.
bool DrawnTable(const std::string& line) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < line.size(); at += length) {
    const char32_t c = CodePointAt(line, at, length);
    if (c >= 0x2500 && c <= 0x257F) return true;
  }
  return false;
}

// The true units of a page rendered with no line length limit, without its header and
// footer (its first and last lines with text).
std::vector<std::string> TrueUnits(const std::string& wide) {
  std::vector<std::string> units;
  for (const std::string& line : Lines(wide))
    if (!Blank(line) && !DrawnTable(line)) units.push_back(line);
  if (units.size() < 2) return {};
  return {units.begin() + 1, units.end() - 1};
}

// The first and last lines with text are the page's header and footer.
std::vector<std::string> WithoutFurniture(const std::vector<std::string>& lines) {
  std::size_t first = 0, last = lines.size();
  while (first < last && Blank(lines[first])) ++first;
  while (last > first && Blank(lines[last - 1])) --last;
  if (last - first < 2) return {};
  return {lines.begin() + static_cast<long>(first) + 1,
          lines.begin() + static_cast<long>(last) - 1};
}

}  // namespace

std::string Normalized(const std::string& text, bool loose) {
  std::string out;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const char32_t c = CodePointAt(text, at, length);
    switch (c) {
      case 0x2010:
      case 0x2011:
      case 0x2212:
      case 0x2013:
        out += '-';
        continue;
      case 0x2018:
      case 0x2019:
      case 0x00B4:
        out += '\'';
        continue;
      case 0x201C:
      case 0x201D:
        out += '"';
        continue;
      case 0x02DC:
        out += '~';
        continue;
      case 0x02C6:
        out += '^';
        continue;
      case 0xFB00:
        out += "ff";
        continue;
      case 0xFB01:
        out += "fi";
        continue;
      case 0xFB02:
        out += "fl";
        continue;
      case 0xFB03:
        out += "ffi";
        continue;
      case 0xFB04:
        out += "ffl";
        continue;
      case 0x00AD:
        continue;
      default:
        break;
    }
    const bool space = c == ' ' || c == '\t' || c == '\f' || characters::NoBreakSpace(c);
    if (space) {
      if (!loose && !out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    // Chinese and Japanese put no space between words: one between two of their characters
    // (where the page's source changed the font) means nothing, and the reflow joins their
    // lines with none.
    if (!out.empty() && out.back() == ' ' && characters::JoinsWithoutSpace(c) &&
        characters::JoinsWithoutSpace(
            LastCodePoint(std::string_view(out).substr(0, out.size() - 1))))
      out.pop_back();
    out.append(text, at, length);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

Sample TerminalSample(const std::string& name, const std::string& term, const std::string& wide) {
  Sample sample{name, term, TrueUnits(wide), {}, wide, false};
  for (const std::string& unit : sample.truth) sample.multiLine.push_back(Columns(unit) > 78);
  return sample;
}

Sample PdfSample(const std::string& name, const std::string& pdf, const std::string& wide,
                 const std::string& terminalWide) {
  Sample sample{name, pdf, {}, {}, wide, true};
  std::vector<std::string> single;
  std::string held;                    // the copy's text in one run, without white space
  std::set<std::size_t> starts, ends;  // where in it the copy's lines start and end
  for (const std::string& line : Lines(pdf)) {
    single.push_back(Normalized(line, true));
    if (single.back().empty()) continue;
    starts.insert(held.size());
    held += single.back();
    ends.insert(held.size());
  }
  // Whether the copy holds the text on lines of its own.
  const auto holds = [&](const std::string& key) {
    for (std::size_t at = held.find(key); at != std::string::npos; at = held.find(key, at + 1))
      if (starts.count(at) && ends.count(at + key.size())) return true;
    return false;
  };
  std::string tables;  // the drawn tables' rows, as the page without a line length limit has them
  for (const std::string& line : Lines(terminalWide))
    if (DrawnTable(line)) tables += Normalized(line, true) + '\n';
  for (const std::string& unit : Lines(wide)) {
    if (Blank(unit)) continue;
    const std::string key = Normalized(unit, true);
    // A drawn table's cell (the terminal's count leaves those rows out too), and a unit the
    // copy does not hold on lines of its own, which the reflow, joining lines, cannot give
    // back: split by a page's footer and the next page's header, which stay in the copy; put
    // by poppler on one line with the text before it (a tag and its paragraph), or changed
    // (a table it lost, "--no-" + "socks5" taken for a broken word and joined "--nosocks5").
    if (tables.find(key) != std::string::npos) continue;
    if (!holds(key)) {
      ++sample.unheld;
      continue;
    }
    bool one = false;
    for (const std::string& line : single) one = one || line == key;
    sample.truth.push_back(unit);
    sample.multiLine.push_back(!one);
  }
  return sample;
}

std::vector<Sample> ShortCopies(const Sample& page, std::size_t size) {
  std::unordered_set<std::string> truth;
  for (const std::string& unit : page.truth) truth.insert(Normalized(unit, true));
  const std::vector<std::string> all = Lines(page.copied);
  std::vector<std::size_t> text;  // the lines with text, by their place among all
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!Blank(all[i])) text.push_back(i);
  std::vector<Sample> copies;
  for (std::size_t start = 0; start + size <= text.size(); start += size) {
    Sample copy{page.name, "", {}, {}, page.reference, true};
    // The blank lines between its lines come with it, as the reader selects them.
    for (std::size_t i = text[start]; i <= text[start + size - 1]; ++i)
      copy.copied += all[i] + "\n";
    // The true units the piece holds on lines of its own.
    for (std::size_t first = start; first < start + size; ++first) {
      std::string run, joined;
      for (std::size_t last = first; last < start + size; ++last) {
        run += Normalized(all[text[last]], true);
        joined += (last > first ? " " : "") + all[text[last]];
        if (truth.count(run)) {
          copy.truth.push_back(joined);
          copy.multiLine.push_back(last > first);
          break;
        }
      }
    }
    copies.push_back(std::move(copy));
  }
  return copies;
}

Sample PlainSample(const std::string& name, const std::string& wide, int width,
                   const std::string& quote) {
  Sample sample{name, "", {}, {}, wide, false};
  const std::string blankQuote = quote.substr(0, quote.find_last_not_of(' ') + 1);
  for (const std::string& raw : WithoutFurniture(Lines(wide))) {
    if (DrawnTable(raw)) continue;
    if (Blank(raw)) {
      sample.copied += blankQuote + "\n";
      continue;
    }
    const std::size_t indent = raw.find_first_not_of(' ');
    const std::string lead = quote + raw.substr(0, indent);
    std::string rest = raw.substr(indent);
    sample.truth.push_back(quote + raw);
    int lines = 0;
    while (!rest.empty()) {
      std::size_t cut = rest.size();
      if (Columns(lead + rest) > width) {
        // The last space or in-word hyphen that keeps the line within the width.
        cut = 0;
        for (std::size_t at = 1; at < rest.size(); ++at) {
          const bool space = rest[at] == ' ' && rest[at - 1] != ' ';
          const bool hyphen = rest[at - 1] == '-' && at >= 2 &&
                              std::isalpha(static_cast<unsigned char>(rest[at - 2])) &&
                              std::isalpha(static_cast<unsigned char>(rest[at]));
          if ((space || hyphen) && Columns(lead + rest.substr(0, at)) <= width) cut = at;
        }
        if (cut == 0) cut = rest.find(' ') == std::string::npos ? rest.size() : rest.find(' ');
      }
      std::string line = rest.substr(0, cut);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      sample.copied += lead + line + "\n";
      ++lines;
      const std::size_t next = rest.find_first_not_of(' ', cut);
      rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
    sample.multiLine.push_back(lines > 1);
  }
  return sample;
}

}  // namespace talvo::bench
