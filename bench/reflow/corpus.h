// The reflow benchmark's corpus: real pages as a terminal, a PDF viewer, a plain-text
// file and a mail reader give them, each beside its true units.
#pragma once

#include <string>
#include <vector>

namespace talvo::bench {

struct Sample {
  std::string name;
  std::string copied;              // the text as a reader copies it
  std::vector<std::string> truth;  // the true units, in order
  std::vector<bool> multiLine;     // whether each took more than one line in the copy
  std::string reference;           // the true text, for telling how a hyphen joins
  bool loose = false;              // compared without white space (a PDF's spacing differs)
  int unheld = 0;                  // true units left out: the copy does not hold them on lines
                                   // of their own
};

// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The text with typographic look-alikes made plain and runs of white space made one space
// (no white space at all when loose).
std::string Normalized(const std::string& text, bool loose);

// A page's terminal rendering beside its true units (the page's lines with no line length
// limit): the header and footer lines are page furniture and not counted.
Sample TerminalSample(const std::string& name, const std::string& term, const std::string& wide);
// A page's PDF text beside its text on paper wide enough for any paragraph (page headers and
// footers count: a PDF viewer's copy holds them). Units the copy does not hold on lines of
// their own are left out and counted in `unheld`; so are the cells of the tables the
// terminal rendering without a line length limit draws.
Sample PdfSample(const std::string& name, const std::string& pdf, const std::string& wide,
                 const std::string& terminalWide);
// A page's copy cut into copies of `size` lines with text, as a reader copies a passage, each
// beside the true units it holds on lines of its own.
std::vector<Sample> ShortCopies(const Sample& page, std::size_t size);
// The true units wrapped at `width` columns as a plain-text editor wraps (at spaces and
// after hyphens inside words, the indentation kept), optionally behind a mail quote.
Sample PlainSample(const std::string& name, const std::string& wide, int width,
                   const std::string& quote);

}  // namespace talvo::bench
