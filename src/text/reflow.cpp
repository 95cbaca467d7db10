#include "text/reflow.h"

#include <algorithm>
#include <cctype>

#include "text/characters.h"
#include "text/reflow_lines.h"
#include "text/utf8.h"

namespace talvo {

namespace {

using namespace characters;
using reflow::Line;

constexpr char32_t kHyphen = 0x2010;  // groff marks its own hyphenation with it

// How the text is laid out: the margin its filled lines reach and whether it is counted in
// columns.
struct Layout {
  bool monospace;
  int margin;
  bool justified;  // only monospace text is padded to its margin
  // Two spaces after a sentence, as plain text filled by Emacs or groff keeps them.
  bool sentenceSpaced;
};

bool SentenceEnd(char32_t c) {
  return c == '.' || c == '!' || c == '?' || c == ':' || c == 0x3002 || c == 0xFF01 ||
         c == 0xFF1F || c == 0xFF1A;
}

// Whether the text's sentences inside a line are followed by two spaces more often than by
// one.
bool SentenceSpaced(const std::vector<Line>& lines) {
  int two = 0, one = 0;
  for (const Line& line : lines) {
    const std::string& body = line.body;
    for (std::size_t at = body.find(". "); at != std::string::npos; at = body.find(". ", at + 1)) {
      const std::size_t next = body.find_first_not_of(' ', at + 1);
      if (next == std::string::npos || !std::isupper(static_cast<unsigned char>(body[next])))
        continue;
      (next - at - 1 == 2 ? two : one)++;
    }
  }
  return two > one;
}

// A proportional font's width of a line is known only roughly: a full line may end this
// share short of the margin.
constexpr int kProportionalSlackPercent = 12;
// More where a line ends in a word and the next goes on in lower case: such a break is
// seldom a paragraph's.
constexpr int kRunningOnSlackPercent = 25;

// Whether B's first word would have fitted at the end of A: if not, A was broken only
// because the line was full.
bool Full(const Line& a, const Line& b, const Layout& layout) {
  const int margin = layout.monospace ? layout.margin : a.reach;
  // A wide character cannot fill the margin's last column.
  // A line with no space has nowhere to be padded: it is full when the next word would not
  // have fitted (a Chinese sentence groff could not break).
  const bool padded = a.body.find(' ') != std::string::npos;
  if (layout.justified && padded)
    return a.end >= layout.margin - (Wide(LastCodePoint(a.body)) ? 1 : 0);
  const bool sentence = layout.sentenceSpaced && SentenceEnd(LastCodePoint(a.body));
  const int space = layout.monospace ? (sentence ? 2 : 1) : ProportionalWidth(' ');
  const int needed = a.end + space + b.firstWord;
  if (layout.monospace) return needed > layout.margin;
  const bool runsOn = Letter(LastCodePoint(a.body)) && Lower(FirstCodePoint(b.body));
  return needed * 100 >
         margin * (100 - (runsOn ? kRunningOnSlackPercent : kProportionalSlackPercent));
}

// Two lines whose runs of spaces end at the same columns: rows of a table (justified prose
// pads with runs of two or three spaces wherever its words happen to end).
bool Columns(const Line& a, const Line& b) {
  if (a.gaps.empty() || b.gaps.empty() || std::max(a.widestGap, b.widestGap) < 3) return false;
  return std::any_of(a.gaps.begin(), a.gaps.end(), [&](int column) {
    return std::find(b.gaps.begin(), b.gaps.end(), column) != b.gaps.end();
  });
}

bool UrlLike(std::string_view word) {
  return word.find("://") != std::string_view::npos || word.rfind("www.", 0) == 0 ||
         (word.find('/') != std::string_view::npos &&
          word.find_first_of(" ") == std::string_view::npos && word.size() > 3);
}

std::string_view LastWord(std::string_view text) {
  const std::size_t space = text.find_last_of(' ');
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

std::string_view FirstWord(std::string_view text) {
  return text.substr(0, text.find(' '));
}

bool OneOf(char32_t c, std::string_view set) {
  return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// Whether every letter of the text is a capital ("PDF" inside a Chinese line is not).
bool AllCapitals(std::string_view text) {
  bool capital = false;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const char32_t c = CodePointAt(text, at, length);
    if (Letter(c) && !Upper(c)) return false;
    capital = capital || Upper(c);
  }
  return capital;
}

// Whether the text starts with a sign other than a quotation mark or a bracket opening words
// in lower case.
bool StartsWithSign(std::string_view text) {
  const char32_t first = FirstCodePoint(text);
  if (Letter(first) || (first >= '0' && first <= '9') || OneOf(first, "\"'") ||
      (first >= 0x2018 && first <= 0x201F))
    return false;
  return !(first == '(' && text.size() > 1 && Lower(static_cast<unsigned char>(text[1])));
}

// "e.g.", "(i.e.": letters each followed by a full stop.
bool Abbreviation(std::string_view word) {
  if (!word.empty() && word.front() == '(') word.remove_prefix(1);
  if (word.size() < 4 || word.size() % 2) return false;
  for (std::size_t i = 0; i < word.size(); i += 2)
    if (!std::isalpha(static_cast<unsigned char>(word[i])) || word[i + 1] != '.') return false;
  return true;
}

// A PDF viewer's copy sets an option's tag on a line of its own, so a line that starts with
// an option after a full line of prose is that prose running on ("... set with the" / "-H,
// --header flag of course.") when it is long or ends as prose does ("--pending.").
bool OptionRunsOn(const Line& b, int reach) {
  const char32_t end = LastCodePoint(b.body);
  return b.option && (b.end * 10 >= reach * 6 || SentenceEnd(end) || end == ',' || end == ';' ||
                      b.body.find(". ") != std::string::npos);
}

// The unit being built: its lines so far.
struct Unit {
  const Line* first = nullptr;
  const Line* last = nullptr;
  int lines = 0;
  std::string text;
};

bool HangsBelow(const Line& a, int column) {
  int at = a.indent;
  std::size_t length = 0;
  bool space = false;
  for (std::size_t i = 0; i < a.body.size() && at <= column; i += length) {
    const char32_t c = CodePointAt(a.body, i, length);
    if (at == column) return space && c != ' ';
    space = c == ' ';
    at += Wide(c) ? 2 : 1;
  }
  return false;
}

// No text is wrapped this narrow: lines of a short copy (an address, a list of names) that
// happen to be about as long as each other are kept as they are.
constexpr int kNarrowestMargin = 32;

bool Joins(const Unit& unit, const Line& b, const Layout& layout) {
  const Line& a = *unit.last;
  const int narrowest = kNarrowestMargin * (layout.monospace ? 1 : ProportionalWidth('n'));
  if (layout.margin < narrowest) return false;
  if (b.blank || b.pageBreak || a.depth != b.depth || a.code || b.code) return false;
  // A justified line reaches the margin exactly; its padding makes no columns.
  if (!(layout.monospace && a.end >= layout.margin) && Columns(a, b)) return false;
  if (!Full(a, b, layout)) return false;
  const char32_t end = LastCodePoint(a.body);
  if (b.item) {
    // A full line that runs on into "-cftuvSUX nor --sort is specified." is prose, not the
    // next option; bullets and numbers always start an item. In a terminal an item's full
    // first line is followed by the next item; a PDF viewer's copy puts a tag alone on its
    // line, so a full item line there is a tag and its text merged, which may run on.
    const std::size_t space = b.body.find(' ');
    const bool prose = b.option && space != std::string::npos && b.body[space - 1] != ',' &&
                       space + 1 < b.body.size() &&
                       Lower(static_cast<unsigned char>(b.body[space + 1]));
    if ((a.item && layout.monospace) || SentenceEnd(end)) return false;
    if (layout.monospace ? !prose || end == ',' || end == ';' : !OptionRunsOn(b, a.reach))
      return false;
  }
  if (!layout.monospace) {
    // A PDF viewer's copy has no blank line between paragraphs: a sentence end followed by a
    // capital is taken as a new one (a sentence, at worst, is still whole).
    // A line without a lower-case letter is a heading or a tag ("GIT_REDIRECT_STDIN,
    // GIT_REDIRECT_STDOUT"), whatever follows it.
    if (AllCapitals(a.body)) return false;
    const bool stop = end == '.' || end == '!' || end == '?';
    // So is a closing bracket or quote followed by a capital: it closed a synopsis line
    // ("mapfile [-d delim] ... [array]") or a sentence.
    const bool closes = OneOf(end, ")]>\"'") || end == 0x2019 || end == 0x201D;
    if ((stop || closes) && Upper(FirstCodePoint(b.body))) return false;
    // Paragraphs of reference pages start as often with a command or a keyword in lower case
    // ("getopts can report errors...", "depends: Turn all..."): after a full stop that ends no
    // abbreviation ("e.g.", "(i.e."), a line is a new one too.
    if (end == '.' && !Abbreviation(LastWord(a.body)) && Lower(FirstCodePoint(b.body)))
      return false;
    // After a sentence end, a line that starts with a sign is a request, an escape or a
    // parenthesised remark that opens a paragraph ("\N'n' Typeset...", "(POP3) When...").
    if (stop && StartsWithSign(b.body)) return false;
    // A lone token that starts with a sign and ends no sentence is a tag of a list ("%A",
    // "\(ti"), not the last word of a paragraph.
    const char32_t last = LastCodePoint(b.body);
    if (b.body.find(' ') == std::string::npos && StartsWithSign(b.body) &&
        !(SentenceEnd(last) || OneOf(last, ",;)]\"'")))
      return false;
    // Nor does a short line after a sentence end run on from it when it ends in no
    // punctuation itself: it is a term, a tag or a line of code ("dump-variables",
    // "0 (zero)"), where a paragraph's short last line would end its sentence.
    const char32_t bEnd = LastCodePoint(b.body);
    return !(SentenceEnd(end) && b.end * 10 < layout.margin * 6 &&
             (bEnd == ':' || !(SentenceEnd(bEnd) || bEnd == ',' || bEnd == ';')));
  }
  if (b.indent == a.indent) return unit.lines == 1 || !a.item || a.indent == unit.first->indent;
  // A hanging item, its text run on below the start of a word of its first line ("-c     with
  // -lt: sort by..." / "       file status...").
  if (unit.lines == 1 && b.indent > a.indent) return HangsBelow(a, b.indent);
  // A paragraph whose first line is indented, or an item whose text runs on below it.
  if (unit.lines == 1 && b.indent < a.indent && a.indent - b.indent <= 8 && !a.item)
    return a.end + 3 >= layout.margin;
  return false;
}

// Appends line B's body to the unit: the word broken at the line end joined, a space where
// the script separates words.
void Append(Unit& unit, const Line& b) {
  std::string& text = unit.text;
  std::string_view next = b.body;
  const char32_t before = LastCodePoint(text);
  const char32_t after = FirstCodePoint(next);
  if (unit.last->softHyphen && Letter(after)) {
    text += next;  // a soft hyphen marked where the word was broken
    return;
  }
  if (before == kHyphen) {
    const std::size_t start = LastStart(text, 0, text.size());
    const char32_t letter = LastCodePoint(std::string_view(text).substr(0, start));
    if (Letter(letter) && Letter(after)) {
      text.resize(start);  // groff's own hyphenation: the word was broken there
      text += next;
      return;
    }
  }
  if (before == '-' || before == kHyphen) {
    const std::string_view word = LastWord(text);
    // A hyphen written into the word ("command-" + "line") or a path or address broken after
    // one stays, and the parts join with nothing between them.
    if (word.size() > 1 &&
        (Letter(LastCodePoint(word.substr(0, word.size() - 1))) || UrlLike(word)) && after != 0 &&
        after != '-' && !std::isspace(static_cast<unsigned char>(next[0]))) {
      text += next;
      return;
    }
  }
  const std::string_view last = LastWord(text);
  if (UrlLike(last) && !SentenceEnd(before) && before != ',' && before != ')') {
    const std::string_view word = FirstWord(next);
    // A path may end a phrase ("the directory foo.service.wants/ may exist"): only an
    // address with a scheme is taken to run on after a '/' into a plain word.
    const bool address = last.find("://") != std::string_view::npos || last.rfind("www.", 0) == 0;
    const bool continues = (address && OneOf(before, "/.=&?#_%")) ||
                           word.find_first_of("/=&?%#") != std::string_view::npos;
    if (continues && (Letter(after) || OneOf(after, "0123456789/%_#"))) {
      text += next;
      return;
    }
  }
  if (!(JoinsWithoutSpace(before) && JoinsWithoutSpace(after))) text += ' ';
  text += next;
}

// A joined paragraph's runs of spaces (a justified line's padding) become one space.
std::string Collapsed(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

}  // namespace

std::string Reflow(std::string_view utf8) {
  bool crlf = false;
  std::vector<Line> lines = reflow::ParseLines(utf8, crlf);
  const bool monospace = reflow::LooksMonospace(lines);
  reflow::Measure(lines, monospace);
  const reflow::Margin margin =
      reflow::RightMargin(lines, kNarrowestMargin * (monospace ? 1 : ProportionalWidth('n')));
  if (!monospace) reflow::LocalMargins(lines, margin.column);
  const Layout layout{monospace, margin.column, margin.justified, SentenceSpaced(lines)};
  std::vector<std::string> out;
  Unit unit;
  const auto flush = [&] {
    if (!unit.first) return;
    out.push_back(unit.first->quote +
                  std::string(static_cast<std::size_t>(unit.first->indent), ' ') +
                  (unit.lines > 1 ? Collapsed(unit.text) : unit.text));
    unit = Unit();
  };
  for (const Line& line : lines) {
    if (unit.first && Joins(unit, line, layout)) {
      Append(unit, line);
      unit.last = &line;
      ++unit.lines;
      continue;
    }
    flush();
    if (line.blank)
      out.push_back(line.quote.substr(0, line.quote.find_last_not_of(' ') + 1));
    else
      unit = Unit{&line, &line, 1, line.body};
  }
  flush();
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) text += crlf ? "\r\n" : "\n";
    text += out[i];
  }
  return text;
}

}  // namespace talvo
