// What of a text the reflow must keep: every character but white space, a soft hyphen,
// groff's hyphen (repaired at a line end) and a mail quote's marks at a line's start (a
// joined unit keeps its prefix once). Shared by the property test and the fuzz target.
#pragma once

#include <string>

#include "text/characters.h"
#include "text/utf8.h"

namespace talvo::testing {

inline std::string ReflowMeaning(const std::string& text) {
  std::string out;
  std::size_t length = 0;
  bool lineStart = true, quoted = false;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const char32_t c = CodePointAt(text, at, length);
    // A mail quote's marks: '>' from the line's first column, spaces between them.
    if (lineStart && (c == '>' || (quoted && c == ' '))) {
      quoted = true;
      continue;
    }
    lineStart = c == '\n';
    quoted = false;
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
                       characters::NoBreakSpace(c);
    if (!space && c != 0xAD && c != 0x2010) out.append(text, at, length);
  }
  return out;
}

}  // namespace talvo::testing
