// A door that takes fewer items or characters than a copy holds gets it in several requests:
// the text cut between its units (lines), a unit longer than a request between sentences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// What one request of a door takes; 0: no limit.
struct PieceLimits {
  std::size_t items = 0;       // lines that hold more than white space
  std::size_t characters = 0;  // UTF-16 units, as the services count
};

struct Piece {
  std::string text;  // UTF-8, from its first to its last line with text
  // What stood before this piece: line breaks ("\n" once per break; for the first piece,
  // the blank lines before the text), or "" where one long unit was cut.
  std::string before;
  std::string after;  // the line breaks after the last piece's text
};

// The text in pieces within the limits, in order; one piece when it fits (or has no text).
std::vector<Piece> CutIntoPieces(std::string_view utf8, PieceLimits limits);

// The pieces' translations put back together in order: line breaks where the pieces had
// them ("\r\n", as the doors break lines), and where one unit was cut, a space unless both
// sides are Chinese or Japanese.
std::string JoinPieces(const std::vector<Piece>& pieces,
                       const std::vector<std::string>& translations);

}  // namespace talvo
