// The newer doors take a text line by line: each non-empty line is sent as its own item
// (the services fold line breaks inside one item into spaces) and the answers are put
// back in the text's lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// A door takes at most this many lines at once; a longer list goes to the other doors.
inline constexpr std::size_t kMaxItemsPerRequest = 50;

struct Lines {
  std::vector<std::string> all;   // every line, without its "\r\n" or "\n"
  std::vector<std::size_t> sent;  // the lines that hold more than white space
};

Lines SplitLines(std::string_view utf8);

// The text's lines with each sent line replaced by its translation (translations[i] for
// sent[i]), joined with "\r\n" as the other doors' results break lines (the windows show
// that on every platform); blank lines stay empty. Nothing when a translation is missing
// or empty.
std::optional<std::string> JoinTranslatedLines(const Lines& lines,
                                               const std::vector<std::string>& translations);

// The code point that starts at, or ends just before, a position of UTF-8 text (0 when
// there is none or it is not well formed).
char32_t CodePointAfter(std::string_view utf8, std::size_t at);
char32_t CodePointBefore(std::string_view utf8, std::size_t end);

// The length of UTF-8 text in UTF-16 code units.
std::size_t Utf16Units(std::string_view utf8);

}  // namespace talvo
