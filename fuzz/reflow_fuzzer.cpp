// libFuzzer target for the reflow: whatever the bytes (broken UTF-8, stray carriage returns,
// form feeds, quote marks, tabs), it must not crash or read out of bounds, must be stable
// (reflowing its result changes nothing) and must keep every character that is not white
// space, but a repaired hyphen, a soft hyphen and the quote marks of a joined line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/reflow_meaning.h"
#include "text/reflow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string once = talvo::Reflow(input);
  if (talvo::Reflow(once) != once) std::abort();
  if (talvo::testing::ReflowMeaning(once) != talvo::testing::ReflowMeaning(input)) std::abort();
  talvo::ReflowHead(input, 64);
  return 0;
}
