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

// A door takes at most this many lines at once; a longer list goes in several requests.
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

}  // namespace talvo
