#include "text/reflow.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "text/characters.h"
#include "text/reflow_evidence.h"
#include "text/reflow_joins.h"
#include "text/reflow_lines.h"
#include "text/utf8.h"

namespace talvo {

namespace {

using namespace characters;
using namespace reflow;

constexpr char32_t kHyphen = 0x2010;  // groff marks its own hyphenation with it

// More of a path after a '/': a file or a query ("docs/index.html", "list?id=4"), not a word
// that ends a sentence ("prefix."), has a slash of its own ("and/or") or is a number ("3.14").
bool PathGoesOn(std::string_view word) {
  const std::string_view inside = word.substr(0, word.find_last_not_of(".,;:!?)") + 1);
  if (inside.empty() || !(std::isalnum(static_cast<unsigned char>(inside[0])) ||
                          OneOf(static_cast<unsigned char>(inside[0]), "_~-")))
    return false;
  if (inside.find_first_of("=&?") != std::string_view::npos) return true;
  // A file's name and extension ("index.html"), not an abbreviation ("e.g.").
  const std::size_t dot = inside.rfind('.');
  return dot != std::string_view::npos && dot >= 2 && dot + 2 < inside.size() &&
         std::isalpha(static_cast<unsigned char>(inside[dot + 1])) &&
         std::isalnum(static_cast<unsigned char>(inside[dot + 2]));
}

// Appends line B's body to the unit's text: the word broken at the line end joined, a space
// where the script separates words, and never two words written together.
void Append(std::string& text, bool softHyphen, std::string_view next) {
  const char32_t before = LastCodePoint(text);
  const char32_t after = FirstCodePoint(next);
  const std::string_view nextWord = FirstWord(next);
  if (softHyphen && Letter(after)) {
    text += next;  // a soft hyphen marked where the word was broken
    return;
  }
  // (Only the character itself: a stray byte after it is no part of it.)
  constexpr std::string_view kHyphenBytes = "\u2010";
  if (before == kHyphen && text.size() >= kHyphenBytes.size() &&
      text.compare(text.size() - kHyphenBytes.size(), kHyphenBytes.size(), kHyphenBytes) == 0) {
    const std::size_t start = text.size() - kHyphenBytes.size();
    const char32_t letter = LastCodePoint(std::string_view(text).substr(0, start));
    if (Letter(letter) && Letter(after)) {
      text.resize(start);  // groff's own hyphenation: the word was broken there
      text += next;
      return;
    }
  }
  const std::string_view last = LastWord(text);
  if ((before == '-' || before == kHyphen) && !Address(nextWord)) {
    // A hyphen written into the word ("command-" + "line") or a path or address broken after
    // one stays, and the parts join with nothing between them.
    if (last.size() > 1 &&
        (Letter(LastCodePoint(last.substr(0, last.size() - 1))) || UrlLike(last)) && after != 0 &&
        after != '-' && !std::isspace(static_cast<unsigned char>(next[0]))) {
      text += next;
      return;
    }
  }
  // Never two addresses or paths: a next word that is a whole path of its own starts anew.
  const bool wholePath = !nextWord.empty() && nextWord[0] == '/' &&
                         std::count(nextWord.begin(), nextWord.end(), '/') >= 2;
  if (UrlLike(last) && !SentenceEnd(before) && before != ',' && before != ')' &&
      !Address(nextWord) && !wholePath) {
    // An address goes on where it was cut inside ("...?id=" + "42"), or after a '/' into
    // more of a path ("docs/" + "index.html"); a path that ends a phrase keeps its space
    // ("the directory foo.service.wants/" + "may exist", "https://example.org/" + "for").
    const bool address = Address(last);
    const bool more = PathGoesOn(nextWord);
    const bool continues =
        OneOf(after, "/=&?") || (address && (OneOf(before, "=&?#_%") || (before == '/' && more)));
    if (continues) {
      text += next;
      return;
    }
  }
  if (!(JoinsWithoutSpace(before) && JoinsWithoutSpace(after))) text += ' ';
  text += next;
}

// A joined line's padding becomes one space: every run of spaces in a line justified to the
// margin, elsewhere those that follow no sentence end (two spaces after a sentence are the
// writer's).
std::string Collapsed(const std::string& text, bool justified) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool run = text[i] == ' ' && !out.empty() && out.back() == ' ';
    if (run && (justified || !(out.size() >= 2 &&
                               OneOf(static_cast<unsigned char>(out[out.size() - 2]), ".!?:"))))
      continue;
    out += text[i];
  }
  return out;
}

// For each line, whether it runs on from the line before; none in a block that shows no
// wrapping.
std::vector<bool> RunsOn(const std::vector<Line>& lines, const Layout& layout) {
  const std::size_t count = lines.size();
  std::vector<bool> runsOn(count, false);
  if (LooksLikeCode(lines)) return runsOn;
  std::vector<Verdict> verdicts(count, Verdict::Apart);
  Unit unit;
  for (std::size_t i = 0; i < count; ++i) {
    const Line& line = lines[i];
    if (unit.first) {
      verdicts[i] = Joins(unit, line, layout);
      if (verdicts[i] == Verdict::Join || verdicts[i] == Verdict::Carried) {
        unit.last = &line;
        ++unit.lines;
        continue;
      }
    }
    unit = line.blank ? Unit() : Unit{&line, &line, 1};
  }
  // Each block (lines between blank lines) of a plain text joins only where its breaks show
  // wrapping; a PDF viewer's copy, whose blank lines fall anywhere, is judged whole.
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  std::vector<Evidence> evidence;
  for (std::size_t start = 0; start < count;) {
    std::size_t end = start;
    while (end < count && !lines[end].blank) ++end;
    Evidence block;
    for (std::size_t i = start; i < end; ++i) {
      block.AddLine(lines[i], layout);
      if (i > start) block.Add(lines[i - 1], lines[i], verdicts[i]);
    }
    blocks.emplace_back(start, end);
    evidence.push_back(block);
    start = end + 1;
  }
  Evidence whole;
  for (const Evidence& block : evidence) whole.Add(block);
  // A copy of a line or two shows no margin: only a long line that breaks a sentence runs
  // on ("A man who fishes for marlin in ponds" / "will put his money..." stays a couplet).
  const bool fewLines = layout.lines < 3 && !layout.justified;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const Evidence& judged = layout.monospace ? evidence[k] : whole;
    const bool wrapped = fewLines || judged.Wrapped(layout);
    for (std::size_t i = blocks[k].first; i < blocks[k].second; ++i)
      runsOn[i] = verdicts[i] == Verdict::Carried ||
                  (verdicts[i] == Verdict::Join && wrapped &&
                   (!fewLines || (LongLine(lines[i - 1], layout) &&
                                  (MidSentence(lines[i - 1], lines[i]) || lines[i - 1].softHyphen ||
                                   OneOf(LastCodePoint(lines[i - 1].body), "-") ||
                                   LastCodePoint(lines[i - 1].body) == kHyphen))));
  }
  return runsOn;
}

// One pass: the lines that show they were wrapped joined.
std::string ReflowOnce(std::string_view utf8) {
  bool crlf = false;
  std::vector<Line> lines = ParseLines(utf8, crlf);
  const Layout layout = LayoutOf(lines);
  const std::vector<bool> runsOn = RunsOn(lines, layout);
  if (std::find(runsOn.begin(), runsOn.end(), true) == runsOn.end()) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  const std::string_view end = crlf ? "\r\n" : "\n";
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += end;
    // A line that joins nothing stays exactly as it was copied.
    // Only a line that reaches the margin of justified text was padded to it.
    const auto body = [&](const Line& line) {
      const bool padded =
          layout.justified && line.end + (Wide(LastCodePoint(line.body)) ? 1 : 0) >= layout.margin;
      return Collapsed(line.body, padded);
    };
    if (i + 1 < lines.size() && runsOn[i + 1]) {
      text = body(lines[i]);
      out += lines[i].raw.substr(0, lines[i].bodyAt);
      std::size_t j = i + 1;
      while (j < lines.size() && runsOn[j]) {
        Append(text, lines[j - 1].softHyphen, body(lines[j]));
        ++j;
      }
      out += text;
      i = j - 1;
      continue;
    }
    out += lines[i].raw;
  }
  return out;
}

}  // namespace

std::string Reflow(std::string_view utf8) {
  // Joined paragraphs change the margin the rest of the text is measured against, and may
  // let a block show wrapping it did not: the reflow goes on until the text stays as it is
  // (each pass that changes it joins lines, so it ends).
  constexpr int kPasses = 64;
  std::string text = ReflowOnce(utf8);
  for (int pass = 1; pass < kPasses; ++pass) {
    std::string again = ReflowOnce(text);
    if (again == text) break;
    text = std::move(again);
  }
  return text;
}

std::string ReflowHead(std::string_view utf8, std::size_t characters) {
  // The reflow only takes characters out (line breaks, padding, a repaired hyphen), rarely
  // half of them: twice as many, to the end of their last line, give the first `characters`
  // of the whole copy's reflow in time that does not grow with the copy.
  constexpr std::size_t kLongestLine = 4096;
  std::string head = FirstCharacters(utf8, 2 * characters);
  if (head.size() < utf8.size()) {
    const std::size_t next = utf8.substr(0, head.size() + kLongestLine).find('\n', head.size());
    if (next != std::string_view::npos) head = std::string(utf8.substr(0, next));
  }
  return FirstCharacters(Reflow(head), characters);
}

}  // namespace talvo
