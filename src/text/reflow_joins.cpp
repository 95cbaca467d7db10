#include "text/reflow_joins.h"

#include <algorithm>
#include <cctype>

#include "text/characters.h"
#include "text/reflow_markdown.h"
#include "text/utf8.h"

namespace talvo::reflow {

using namespace characters;

bool SentenceEnd(char32_t c) {
  return c == '.' || c == '!' || c == '?' || c == ':' || c == 0x2026 || c == 0x3002 ||
         c == 0xFF01 || c == 0xFF1F || c == 0xFF1A;
}

bool UrlLike(std::string_view word) {
  return word.find("://") != std::string_view::npos || word.rfind("www.", 0) == 0 ||
         (word.find('/') != std::string_view::npos && word.size() > 3);
}

bool Address(std::string_view word) {
  return word.find("://") != std::string_view::npos || word.rfind("www.", 0) == 0 ||
         word.rfind("mailto:", 0) == 0;
}

std::string_view LastWord(std::string_view text) {
  // A word is never longer than this: a line without spaces (Chinese) is not searched whole.
  constexpr std::size_t kLongestWord = 2048;
  if (text.size() > kLongestWord) text.remove_prefix(text.size() - kLongestWord);
  const std::size_t space = text.find_last_of(' ');
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

std::string_view FirstWord(std::string_view text) {
  return text.substr(0, text.find(' '));
}

bool OneOf(char32_t c, std::string_view set) {
  return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

namespace {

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
// A sentence broken at the line end: A ends in a word or a comma, B goes on in lower case (or
// with markup or a bracket before it).
// "e.g.", "(i.e.": letters each followed by a full stop.
bool Abbreviation(std::string_view word) {
  if (!word.empty() && word.front() == '(') word.remove_prefix(1);
  if (word.size() < 4 || word.size() % 2) return false;
  for (std::size_t i = 0; i < word.size(); i += 2)
    if (!std::isalpha(static_cast<unsigned char>(word[i])) || word[i + 1] != '.') return false;
  return true;
}

}  // namespace

bool MidSentence(const Line& a, const Line& b) {
  const char32_t end = LastCodePoint(a.body);
  if ((SentenceEnd(end) && !Abbreviation(LastWord(a.body))) ||
      !(Letter(end) || OneOf(end, ".,;)]`*_/0123456789\"'")))
    return false;
  const char32_t first = FirstCodePoint(b.body);
  // Chinese and Japanese have no lower case: a line that ends inside a sentence goes on.
  if (JoinsWithoutSpace(end) || JoinsWithoutSpace(first))
    return !(end == 0x300D || end == 0x300F || end == 0xFF09) &&
           (JoinsWithoutSpace(first) || Letter(first) || OneOf(first, "0123456789"));
  if (Lower(first)) return true;
  if (!OneOf(first, "[`(*_-\"'") || b.body.size() < 2) return false;
  const std::size_t letter = b.body.find_first_not_of("[`(*_-\"'");
  return letter != std::string::npos && Lower(static_cast<unsigned char>(b.body[letter]));
}

namespace {

// People wrap by eye: a line this long that breaks a sentence was broken by the margin even
// where the next word would have fitted.
constexpr int kHandWrappedPercent = 60;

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
  // groff breaks Chinese only at spaces; other text breaks between any two of its characters.
  const int needed = a.end + space + (layout.justified ? b.firstWord : b.firstBreak);
  if (layout.monospace)
    return needed > layout.margin ||
           (!layout.justified && a.end * 100 >= layout.margin * kHandWrappedPercent &&
            MidSentence(a, b));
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

// A PDF viewer's copy sets an option's tag on a line of its own, so a line that starts with
// an option after a full line of prose is that prose running on ("... set with the" / "-H,
// --header flag of course.") when it is long or ends as prose does ("--pending.").
bool OptionRunsOn(const Line& b, int reach) {
  const char32_t end = LastCodePoint(b.body);
  return b.option && (b.end * 10 >= reach * 6 || SentenceEnd(end) || end == ',' || end == ';' ||
                      b.body.find(". ") != std::string::npos);
}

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
constexpr int kWidestMargin = 160;
constexpr int kNarrowestRagged = 48;
bool AnyJoinsWithoutSpace(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length)
    if (JoinsWithoutSpace(CodePointAt(text, at, length))) return true;
  return false;
}

// Lines this long (in columns) are wrapped prose where a sentence runs on to the next.
constexpr int kLongLineColumns = 60;
// A line this long that ends where the next word would have fitted was ended by its writer.
constexpr int kLongPercent = 60;
// Beyond this share of the margin a line was not broken by it.
constexpr int kBeyondPercent = 125;

bool RunsOn(const Unit& unit, const Line& b, const Layout& layout) {
  const Line& a = *unit.last;
  if (Separate(a, b)) return false;
  // A line far beyond the margin was not broken by it (a long address, a line of code, or a
  // paragraph already joined).
  // (A PDF viewer merges lines: there such a line is two. Chinese that groff could not
  // break runs beyond the margin.)
  if (layout.monospace && a.lastSpace * 100 > layout.margin * kBeyondPercent + 200) return false;
  // A justified line reaches the margin exactly; its padding makes no columns.
  // Rows whose every gap lines up are a table's even there ("连字符          255       ‐" /
  // "点（中间点）    267       •"): justification never puts two lines' padding in the same
  // places.
  const bool aligned = a.gaps.size() >= 2 && a.gaps == b.gaps;
  if (aligned || (!(layout.justified && a.end >= layout.margin) && Columns(a, b))) return false;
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
    // A Chinese or Japanese sentence end is as often a paragraph's: there are no capitals to
    // tell.
    if (end == 0x3002 || end == 0xFF01 || end == 0xFF1F) return false;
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

}  // namespace

Layout LayoutOf(std::vector<Line>& lines) {
  const bool monospace = LooksMonospace(lines);
  Measure(lines, monospace);
  const Margin margin =
      RightMargin(lines, kNarrowestMargin * (monospace ? 1 : ProportionalWidth('n')));
  if (!monospace) LocalMargins(lines, margin.column);
  return {monospace,        margin.column,
          margin.justified, SentenceSpaced(lines),
          margin.lines,     monospace && !margin.justified && MarkdownSource(lines)};
}

bool LongLine(const Line& a, const Layout& layout) {
  // A PDF viewer's copy is measured roughly, and its lines are of narrower letters.
  return layout.monospace ? a.end >= kLongLineColumns
                          : a.end * 4 >= kLongLineColumns * ProportionalWidth('n') * 3;
}

Verdict Joins(const Unit& unit, const Line& b, const Layout& layout) {
  const int narrowest = kNarrowestMargin * (layout.monospace ? 1 : ProportionalWidth('n'));
  const Line& a = *unit.last;
  if (layout.markdown) return Columns(a, b) ? Verdict::Apart : MarkdownJoins(a, b);
  if (layout.margin < narrowest || !RunsOn(unit, b, layout)) return Verdict::Apart;
  // Nobody wraps text this wide: its lines are whole paragraphs (a word processor's copy).
  // Only a terminal's padding to a wide window shows wrapping there.
  const int widest = kWidestMargin * (layout.monospace ? 1 : ProportionalWidth('n'));
  if (layout.margin > widest && !layout.justified) return Verdict::Apart;
  // People and editors wrap plain text at 60 to 80 columns: narrower ragged lines are verse, an
  // address or a list.
  if (layout.monospace && !layout.justified && layout.margin < kNarrowestRagged)
    return Verdict::Apart;
  // A word alone on its line (a name of a list, a path) does not run on (groff leaves one
  // alone before Chinese or Japanese it cannot break).
  if (!layout.justified && a.body.find(' ') == std::string::npos && !AnyJoinsWithoutSpace(a.body) &&
      !a.softHyphen && a.body[0] != '[' && !OneOf(LastCodePoint(a.body), "-/") &&
      LastCodePoint(a.body) != 0x2010)
    return Verdict::Apart;
  // Lines that start with the same two words are a list of examples ("curl --max-time 10
  // https://example.com" / "curl --max-time 2.92 https://example.com").
  const auto firstTwo = [](std::string_view body) {
    const std::size_t second = body.find(' ');
    return second == std::string_view::npos ? body : body.substr(0, body.find(' ', second + 1));
  };
  if (!layout.justified && firstTwo(a.body) == firstTwo(b.body) &&
      firstTwo(a.body).find(' ') != std::string_view::npos)
    return Verdict::Apart;
  // A line that ends in an address before a capital ended its sentence or its entry there
  // ("GNU coreutils online help: <https://www.gnu.org/software/coreutils/>" / "Report any
  // translation bugs to <https://translationproject.org/team/>").
  std::string_view lastWord = LastWord(a.body);
  lastWord.remove_prefix(std::min(lastWord.size(), lastWord.find_first_not_of("<(\"")));
  if (Address(lastWord) && Upper(FirstCodePoint(b.body))) return Verdict::Apart;
  // Addresses alone on their lines are a list of them; one below a numbered title is the
  // title's link, as man pages list their references ("5. JavaScript Object Notation (JSON)
  // Text Sequences" / "https://tools.ietf.org/html/rfc7464"). (A bulleted changelog item's
  // address goes on in the item.)
  const bool loneAddress = Address(b.body) && b.body.find(' ') == std::string::npos;
  const bool numbered = a.item && std::isdigit(static_cast<unsigned char>(a.body[0]));
  if (loneAddress && ((Address(a.body) && a.body.find(' ') == std::string::npos) || numbered))
    return Verdict::Apart;
  // Lines each quoted whole are a list of messages or examples ("\"%s: implausibly old time
  // stamp %s\"" / "\"%s: time stamp %s is %s s in the future\"").
  const auto quoted = [](std::string_view body) {
    return body.size() > 2 && body.front() == '"' && body.back() == '"' &&
           body.find('"', 1) == body.size() - 1;
  };
  if (quoted(a.body) && quoted(b.body)) return Verdict::Apart;
  // Lines of markup, each ending in a tag and the next starting with one ("...</a><br/>" /
  // "<a href=...>").
  if (a.body.back() == '>' && b.body.size() > 1 && b.body[0] == '<' &&
      (std::isalpha(static_cast<unsigned char>(b.body[1])) || b.body[1] == '/'))
    return Verdict::Apart;
  // Fields, each line a name and its value ("title: Porting" / "category: Concepts", a mail's
  // "From:" / "To:").
  const auto field = [](std::string_view body) {
    const std::size_t colon = body.find(": ");
    return colon != std::string_view::npos && colon > 0 && colon < 24 &&
           std::all_of(body.begin(), body.begin() + colon, [](char c) {
             return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
  };
  if (field(a.body) && field(b.body)) return Verdict::Apart;
  // A line in brackets of its own is a section's tag ("[ ISO 3166-2 ]", "[ General ]").
  if (b.body.size() > 4 && b.body.rfind("[ ", 0) == 0 &&
      b.body.compare(b.body.size() - 2, 2, " ]") == 0)
    return Verdict::Apart;
  // A line of option tags only ("-c, --check, --check=diagnose-first") is the tag of the
  // text below it.
  const auto tagsOnly = [](std::string_view body) {
    for (std::size_t at = 0; at < body.size();) {
      if (body[at] != '-') return false;
      const std::size_t next = body.find(", ", at);
      if (next == std::string_view::npos) return body.find(' ', at) == std::string_view::npos;
      at = next + 2;
    }
    return false;
  };
  if (a.option && tagsOnly(a.body) && a.body.back() != '-') return Verdict::Apart;
  if (Full(a, b, layout)) return Verdict::Join;
  // A list item's text indented to hang below its first word goes on there, wherever its
  // lines end ("* Fixed missing crtbeginS.o on mipsel." / "  Thanks to Peter Blackman"):
  // a new item starts with its marker. An address alone below a title is its link ("1. APT
  // bug page" / "   http://bugs.debian.org/src:apt").
  if (layout.monospace && unit.first->itemText > 0 && b.indent == unit.first->itemText &&
      !(Address(b.body) && b.body.find(' ') == std::string::npos))
    return Verdict::Carried;
  // A short line ending a paragraph, a heading or a tag tells nothing of how the text was
  // broken; a long line that ends where the next word would have fitted does.
  const int reach = layout.monospace ? layout.margin : a.reach;
  return a.end * 100 >= reach * kLongPercent ? Verdict::Short : Verdict::Apart;
}

}  // namespace talvo::reflow
