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
// per unit) and short last lines stay; where in doubt a line break stays. Text that shows
// no wrapping (a table, code, a poem, one paragraph a line) comes back byte for byte, and so
// does every line that joins no other. In a joined line soft hyphens are dropped and
// no-break spaces become spaces; lines end as the text's first line ended ("\r\n" or "\n").
// Reflowing the result changes nothing more.
std::string Reflow(std::string_view utf8);

// The first `characters` characters of the copy's reflow, in time that does not grow with
// the copy: only its beginning is reflowed.
std::string ReflowHead(std::string_view utf8, std::size_t characters);

}  // namespace talvo
