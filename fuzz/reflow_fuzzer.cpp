// libFuzzer target for the reflow: whatever the bytes (broken UTF-8, stray carriage returns,
// form feeds, quote marks, tabs), it must not crash or read out of bounds, must be stable
// (reflowing its result changes nothing) and must keep every character that is not white
// space, but a repaired hyphen, a soft hyphen and the quote marks of a joined line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/characters.h"
#include "text/reflow.h"
#include "text/utf8.h"

namespace {

std::string Meaning(const std::string& text) {
  std::string out;
  std::size_t length = 0;
  bool lineStart = true, quoted = false;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const char32_t c = talvo::CodePointAt(text, at, length);
    // A mail quote's marks: '>' from the line's first column, spaces between them.
    if (lineStart && (c == '>' || (quoted && c == ' '))) {
      quoted = true;
      continue;
    }
    lineStart = c == '\n';
    quoted = false;
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
                       c == '\v' || talvo::characters::NoBreakSpace(c);
    if (!space && c != 0xAD && c != 0x2010) out.append(text, at, length);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string once = talvo::Reflow(input);
  if (talvo::Reflow(once) != once) std::abort();
  if (Meaning(once) != Meaning(input)) std::abort();
  talvo::ReflowHead(input, 64);
  return 0;
}
