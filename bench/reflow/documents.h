// Documents people wrote, beside the truth their format gives: Markdown (the paragraphs
// CommonMark's reference parser finds), Debian changelogs (an entry's items), and text that
// is no wrapped prose at all and must pass the reflow unchanged.
#pragma once

#include <string>
#include <vector>

#include "reflow/corpus.h"

namespace talvo::bench {

// A Markdown source as an editor or a terminal shows it: its paragraphs, list items and
// block quotes' paragraphs are the units; headings, code, tables and single lines are
// structure.
Sample MarkdownSample(const std::string& name, const std::string& source);
// The same paragraphs one a line, without indentation, as a word processor or a web page
// copies them: nothing in it may change.
std::string OneParagraphALine(const std::string& source);
// A Debian changelog: each item ("  * ", "    - ") with the lines indented below it is a
// unit; the entry's first and last lines and the maintainers' names are structure.
Sample ChangelogSample(const std::string& name, const std::string& text);
// The text cut into passages of `size` lines as a reader selects a screenful (a passage
// ends early at a blank line past half its size, as a selection ends at a paragraph).
std::vector<std::string> Passages(const std::string& text, std::size_t size);
// Entries of a fortune file ("%" lines between them).
std::vector<std::string> FortuneEntries(const std::string& text);

// Words the reflow glued: a line's last word and the next line's first written together in
// the reflowed text, where the true text does not have them together.
int GluedWords(const std::string& copied, const std::string& reflowed, const std::string& truth);

}  // namespace talvo::bench
