// On Linux the system's text is UTF-8 already.
#include "platform/text.h"

#include "platform/linux/system/cesu8.h"

namespace talvo {

Text FromUtf8(std::string_view utf8) {
  return Text(utf8);
}

// A Text may hold bytes that are no UTF-8; they become U+FFFD, as the script engine sees them.
std::string ToUtf8(const Text& text) {
  return EngineToUtf8(Utf8ToEngine(text));
}

}  // namespace talvo
