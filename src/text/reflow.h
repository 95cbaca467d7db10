// Text as readers copy it from a PDF viewer, a terminal or a mail reader breaks every line
// where the page or the window ended, and hyphenates words there. Reflow gives back the text
// the writer meant: one line per unit (a paragraph, a list item, a heading, a line of code or
// a table row), the structure kept. The services then see whole sentences, and a door that
// takes items gets one item per unit.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// The text with the line breaks that only wrapped a paragraph removed. Blank lines, the
// start of each list item, headings, code and table rows, mail quoting (one quote prefix
// per unit) and short last lines stay; where in doubt a line break stays. Soft hyphens are
// dropped and no-break spaces become spaces. Lines end as the text's first line ended
// ("\r\n" or "\n").
std::string Reflow(std::string_view utf8);

}  // namespace talvo
