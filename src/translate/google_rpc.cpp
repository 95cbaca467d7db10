#include "translate/google_rpc.h"

#include <optional>

#include "text/utf8.h"
#include "translate/json_read.h"

namespace talvo {

namespace {

constexpr char kRpcId[] = "MkEWBc";
constexpr std::string_view kGuard = ")]}'";

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000 || c == 0xA0;
}

// Scripts written without spaces between words or sentences: CJK, kana, full-width forms.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// The sentences of a translation come as parts. Older answers mark a part that followed
// white space in the source (part[2] true); where no part carries a mark, a space goes
// between sentences of scripts that use spaces. Never between CJK neighbours.
std::string JoinParts(const Json& parts) {
  bool marked = false;
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (const Json* mark = JsonAt(parts, {i, 2}); mark && mark->is_boolean() && *mark)
      marked = true;
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string* text = JsonStringAt(parts, {i, 0});
    if (!text) return std::string();
    if (i > 0 && !joined.empty() && !text->empty()) {
      const Json* mark = JsonAt(parts, {i, 2});
      const bool wanted = !marked || (mark && mark->is_boolean() && *mark);
      std::size_t length = 0;
      const char32_t before = LastCodePoint(joined);
      const char32_t after = CodePointAt(*text, 0, length);
      if (wanted && !IsSpace(before) && !IsSpace(after) && !IsCjk(before) && !IsCjk(after))
        joined += ' ';
    }
    joined += *text;
  }
  return joined;
}

// The JSON values of the stream after the guard: length-prefixed chunks (with "rt=c"), or
// one value. A chunk's length counts UTF-16 units from the line break after the digits.
std::optional<std::vector<Json>> Chunks(std::string_view body) {
  if (body.substr(0, kGuard.size()) != kGuard) return std::nullopt;
  std::size_t at = body.find_first_not_of(" \t\r\n", kGuard.size());
  if (at == std::string_view::npos) return std::nullopt;
  std::vector<Json> chunks;
  if (body[at] < '0' || body[at] > '9') {
    auto value = ParseJsonData(body.substr(at));
    if (!value) return std::nullopt;
    chunks.push_back(std::move(*value));
    return chunks;
  }
  while (at < body.size()) {
    std::size_t digitsEnd = at;
    while (digitsEnd < body.size() && digitsEnd - at < 9 && body[digitsEnd] >= '0' &&
           body[digitsEnd] <= '9')
      ++digitsEnd;
    if (digitsEnd == at || digitsEnd >= body.size() || body[digitsEnd] != '\n') return std::nullopt;
    std::size_t units = std::stoul(std::string(body.substr(at, digitsEnd - at)));
    // Walk that many UTF-16 units forward; a length past the end is a lie.
    std::size_t end = digitsEnd;
    while (units > 0 && end < body.size()) {
      std::size_t size = 0;
      const std::size_t used = CodePointAt(body, end, size) > 0xFFFF ? 2 : 1;
      if (used > units) return std::nullopt;
      units -= used;
      end += size;
    }
    if (units > 0) return std::nullopt;
    auto value = ParseJsonData(body.substr(digitsEnd, end - digitsEnd));
    if (!value) return std::nullopt;
    chunks.push_back(std::move(*value));
    at = body.find_first_not_of(" \t\r\n", end);
    if (at == std::string_view::npos) break;
  }
  return chunks;
}

}  // namespace

std::string RpcEnvelope(const std::vector<std::pair<std::string, std::string>>& calls,
                        const std::string& source, const std::string& target) {
  Json envelope = Json::array();
  for (const auto& [tag, text] : calls) {
    // The browser's form of the call: flag 1 and an empty tail.
    const Json inner = Json::array({Json::array({text, source, target, 1}), Json::array()});
    envelope.push_back(Json::array({kRpcId, inner.dump(-1, ' ', true), nullptr, tag}));
  }
  // Only ASCII goes out: the JSON escapes everything else.
  return Json::array({envelope}).dump(-1, ' ', true);
}

std::string ReadRpcPayload(std::string_view utf8) {
  const auto inner = ParseJsonData(utf8);
  if (!inner) return std::string();
  if (const Json* parts = JsonAt(*inner, {1, 0, 0, 5}); parts && parts->is_array())
    return JoinParts(*parts);
  // Links and some gendered answers come whole, without parts.
  if (const std::string* whole = JsonStringAt(*inner, {1, 0, 0, 0})) return *whole;
  return std::string();
}

RpcAnswer ReadRpcAnswer(std::string_view utf8) {
  RpcAnswer answer;
  const auto chunks = Chunks(utf8);
  if (!chunks) return answer;
  for (const Json& chunk : *chunks) {
    if (!chunk.is_array()) return answer;
    for (const Json& record : chunk) {
      const std::string* kind = JsonStringAt(record, {0});
      if (!kind) continue;
      if (*kind == "er") return answer;  // the whole envelope was refused
      if (*kind != "wrb.fr") continue;
      const std::string* rpc = JsonStringAt(record, {1});
      const Json* tag = JsonAt(record, {record.size() - 1});
      if (!rpc || *rpc != kRpcId || record.size() < 7 || !tag->is_string()) continue;
      const std::string* payload = JsonStringAt(record, {2});
      answer.calls[tag->get<std::string>()] = payload ? ReadRpcPayload(*payload) : std::string();
    }
  }
  answer.readable = true;
  return answer;
}

}  // namespace talvo
