// Text in and out of a service that reads and writes HTML.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// "&", "<" and ">" as entities, so that "Press <A> & go" stays text.
std::string EscapeHtmlText(std::string_view utf8);

// Character references (decimal, hexadecimal) and the named entities a translation service
// writes decoded; an unknown or malformed reference stays as it is.
std::string DecodeHtmlEntities(std::string_view utf8);

// A code point as UTF-8 (nothing for surrogates and values past U+10FFFF).
std::string Utf8Of(char32_t cp);

}  // namespace talvo
