#include "translate/json_read.h"

namespace talvo {

namespace {

// The deepest nesting of arrays and objects, counted outside strings; stops counting past
// the bound. The library's parser would go on, and its values would be as deep.
bool NestingWithin(std::string_view text, int bound) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > bound) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> ParseJsonData(std::string_view utf8) {
  if (utf8.size() > kMaxJsonAnswerBytes || !NestingWithin(utf8, kMaxJsonDepth)) return std::nullopt;
  Json value = Json::parse(utf8, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

const Json* JsonAt(const Json& value, std::initializer_list<std::size_t> path) {
  const Json* at = &value;
  for (const std::size_t index : path) {
    if (!at->is_array() || index >= at->size()) return nullptr;
    at = &(*at)[index];
  }
  return at;
}

const std::string* JsonStringAt(const Json& value, std::initializer_list<std::size_t> path) {
  const Json* at = JsonAt(value, path);
  return at && at->is_string() ? &at->get_ref<const std::string&>() : nullptr;
}

const Json* JsonMember(const Json& value, const char* name) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(name);
  return found == value.end() ? nullptr : &*found;
}

std::string JsonText(const Json& value, const char* name) {
  const Json* member = JsonMember(value, name);
  if (member && member->is_string()) return member->get<std::string>();
  if (member && member->is_number()) return member->dump();
  return {};
}

}  // namespace talvo
