// Percent-encoding of UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// For a form body (application/x-www-form-urlencoded): letters, digits and "*-._" stay,
// a space becomes "+", every other byte "%XX".
std::string FormEncode(std::string_view utf8);

// For a path, query value or fragment: letters, digits and "-._~" stay, every other byte,
// a space included, becomes "%XX".
std::string UrlEncode(std::string_view utf8);

}  // namespace talvo
