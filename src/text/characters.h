// What the reflow needs to know of a character: how wide it is on a screen or a page,
// whether words of its script are separated by spaces, whether it is a letter.
#pragma once

namespace talvo::characters {

// Two columns of a terminal (and about one em of a page): Han, kana, Hangul, full-width forms.
bool Wide(char32_t c);
// Chinese and Japanese: lines of such text join with nothing between two of them (Korean
// separates words with spaces and is not among them).
bool JoinsWithoutSpace(char32_t c);
// A letter of any script (so that "über-" + "all" is a word broken at the line end).
bool Letter(char32_t c);
bool Lower(char32_t c);
bool Upper(char32_t c);
// The width of the character in a proportional font, in tenths of an em-ish unit in which
// an average lower-case letter is 5: enough to tell a full line of a PDF from a short one.
int ProportionalWidth(char32_t c);
// Spaces a PDF or a web page keeps from breaking, which become ordinary spaces.
bool NoBreakSpace(char32_t c);

}  // namespace talvo::characters
