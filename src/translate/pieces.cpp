#include "translate/pieces.h"

#include <algorithm>

#include "text/characters.h"
#include "text/utf8.h"
#include "translate/js_trim.h"
#include "translate/lines.h"

namespace talvo {

namespace {

bool Fits(std::size_t items, std::size_t characters, PieceLimits limits) {
  return (limits.items == 0 || items <= limits.items) &&
         (limits.characters == 0 || characters <= limits.characters);
}

// Where a unit too long for one request is best cut, within `most` UTF-16 units: after the
// last sentence end, else the last space, else the last whole character.
std::size_t CutPoint(std::string_view unit, std::size_t most) {
  std::size_t at = 0, length = 0, units = 0, sentence = 0, space = 0;
  char32_t previous = 0;
  for (; at < unit.size(); at += length) {
    const char32_t c = CodePointAt(unit, at, length);
    const std::size_t size = c > 0xFFFF ? 2 : 1;
    if (units + size > most) break;
    units += size;
    if (c == ' ' && (previous == '.' || previous == '!' || previous == '?' || previous == ';'))
      sentence = at + length;
    if (c == 0x3002 || c == 0xFF01 || c == 0xFF1F || c == 0xFF1B) sentence = at + length;
    if (c == ' ') space = at + length;
    previous = c;
  }
  if (at >= unit.size()) return unit.size();
  if (sentence > 0) return sentence;
  if (space > 0) return space;
  return at > 0 ? at : length;  // at least one character, so that the cutting ends
}

}  // namespace

std::vector<Piece> CutIntoPieces(std::string_view utf8, PieceLimits limits) {
  const Lines lines = SplitLines(utf8);
  // The services trim what they are sent: white space around the text does not count.
  if (lines.sent.empty() || Fits(lines.sent.size(), Utf16Length(JsTrim(utf8)), limits))
    return {Piece{std::string(utf8), "", ""}};
  std::vector<Piece> pieces;
  Piece current;
  std::size_t items = 0, characters = 0, lastSent = 0;
  bool open = false;
  const auto close = [&] {
    if (open) pieces.push_back(std::move(current));
    current = Piece();
    items = characters = 0;
    open = false;
  };
  for (std::size_t k = 0; k < lines.sent.size(); ++k) {
    const std::size_t index = lines.sent[k];
    std::string trimmed;
    std::string_view unit = lines.all[index];
    if (limits.characters != 0 && Utf16Length(unit) > limits.characters)
      unit = trimmed = JsTrim(unit);
    const std::string breaks(k == 0 ? index : index - lastSent, '\n');
    lastSent = index;
    const std::size_t length = Utf16Length(unit) + (open ? breaks.size() : 0);
    if (open && Fits(items + 1, characters + length, limits)) {
      current.text += breaks;
      current.text += unit;
      ++items, characters += length;
      continue;
    }
    close();
    std::string before = breaks;
    // A unit longer than a request goes in parts, cut between sentences.
    while (limits.characters != 0 && Utf16Length(unit) > limits.characters) {
      const std::size_t cut = CutPoint(unit, limits.characters);
      std::string part(unit.substr(0, cut));
      while (!part.empty() && part.back() == ' ') part.pop_back();
      // The spaces between two parts go with the cut: no part is empty ("Note.  " + a
      // paragraph with no sentence end would have left a part of one space, which trims to
      // nothing and makes a door that takes items refuse the whole request).
      if (!part.empty()) {
        pieces.push_back(Piece{std::move(part), before, ""});
        before.clear();
      }
      unit.remove_prefix(cut);
      unit.remove_prefix(std::min(unit.size(), unit.find_first_not_of(' ')));
    }
    current = Piece{std::string(unit), before, ""};
    items = 1, characters = Utf16Length(unit), open = true;
  }
  close();
  pieces.back().after.assign(lines.all.size() - 1 - lastSent, '\n');
  return pieces;
}

std::string JoinPieces(const std::vector<Piece>& pieces,
                       const std::vector<std::string>& translations) {
  std::string joined;
  for (std::size_t i = 0; i < pieces.size() && i < translations.size(); ++i) {
    const std::string& next = translations[i];
    if (i > 0 && pieces[i].before.empty()) {
      if (!(characters::JoinsWithoutSpace(LastCodePoint(joined)) &&
            characters::JoinsWithoutSpace(FirstCodePoint(next))))
        joined += ' ';
    }
    for (std::size_t n = pieces[i].before.size(); n > 0; --n) joined += "\r\n";
    joined += next;
  }
  for (std::size_t n = pieces.empty() ? 0 : pieces.back().after.size(); n > 0; --n)
    joined += "\r\n";
  return joined;
}

}  // namespace talvo
