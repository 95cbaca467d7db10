// Reading the JSON answers of the engines with the user's key (inside the engines only).
#pragma once

#include <string>

#include "translate/json_read.h"

namespace talvo {

// The service's words for a refusal, where the body is JSON with one of the usual fields.
std::string ServiceMessage(const std::string& body);

// An answer's array of items, one a line sent, read for their `field` and put back in the
// lines of the text (UTF-8); "" unless every line sent has its string.
std::string ItemsIntoLines(const Json* items, const char* field, const std::string& text);

}  // namespace talvo
