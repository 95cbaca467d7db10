// Answers that are JSON data: parsed as data, never evaluated, with bounds on size and
// nesting, so that a hostile answer costs no more than a plain one.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace talvo {

// Larger answers are refused (no translation of a 5000-character text comes near it).
inline constexpr std::size_t kMaxJsonAnswerBytes = 1u << 20;
inline constexpr int kMaxJsonDepth = 64;

using Json = nlohmann::json;

// The value of a UTF-8 JSON text, or nothing when it is larger or deeper than the bounds or
// not JSON (an HTML page, a captcha, a truncated answer).
std::optional<Json> ParseJsonData(std::string_view utf8);

// The element at a path of array indexes, or null when the path leads nowhere.
const Json* JsonAt(const Json& value, std::initializer_list<std::size_t> path);
// The string at a path, or null.
const std::string* JsonStringAt(const Json& value, std::initializer_list<std::size_t> path);

// A member of an object, or null when the value is no object or has no such member.
const Json* JsonMember(const Json& value, const char* name);
// A member's text: a string as it is, a number as its decimal text, "" for anything else.
std::string JsonText(const Json& value, const char* name);

}  // namespace talvo
