#include "translate/keyed/keyed_engine.h"

#include <array>
#include <cstdlib>

#include "text/utf8.h"
#include "translate/keyed/answers.h"
#include "translate/lines.h"

namespace talvo {

namespace {

// The host of a URL, without brackets, port or user part; "" when there is none.
std::string HostOf(const Text& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == Text::npos) return {};
  std::string rest = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - scheme - 3);
  if (const std::size_t at = rest.rfind('@'); at != std::string::npos) rest.erase(0, at + 1);
  if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
  return rest.substr(0, rest.find(':'));
}

// Four numbers of 0..255, or nothing.
std::optional<std::array<int, 4>> Ipv4(const std::string& host) {
  std::array<int, 4> parts{};
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = host.find('.', at);
    const std::string part = host.substr(at, end == std::string::npos ? end : end - at);
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    parts[i] = std::atoi(part.c_str());
    if (parts[i] > 255 || (i < 3) == (end == std::string::npos)) return std::nullopt;
    at = end + 1;
  }
  return parts;
}

bool StartsWith(const Text& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool KeySafeFor(const Text& url) {
  if (StartsWith(url, "https://")) return true;
  if (!StartsWith(url, "http://")) return false;
  const std::string host = HostOf(url);
  if (host == "localhost" || host == "::1") return true;
  const auto ip = Ipv4(host);
  if (!ip) return false;
  const auto [a, b, c, d] = *ip;
  (void)c;
  (void)d;
  return a == 127 || a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

bool HasChineseIdeograph(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    const char32_t c = CodePointAt(utf8, at, length);
    if (c >= 0x4E00 && c <= 0x9FA5) return true;
    at += length;
  }
  return false;
}

void KeyedCall::Refuse(Refusal why, std::string message) const {
  const std::lock_guard lock(notes->mutex);
  notes->refusal = why;
  notes->message = std::move(message);
}

std::string ServiceMessage(const std::string& body) {
  const auto json = ParseJsonData(body);
  if (!json) return {};
  if (const Json* error = JsonMember(*json, "error")) {
    if (error->is_object()) return JsonText(*error, "message");
    if (error->is_string()) return error->get<std::string>();
  }
  for (const char* name : {"message", "error_msg", "msg"})
    if (std::string found = JsonText(*json, name); !found.empty()) return found;
  return {};
}

std::string ItemsIntoLines(const Json* items, const char* field, const std::string& text) {
  const Lines lines = SplitLines(text);
  if (!items || !items->is_array() || items->size() != lines.sent.size()) return {};
  std::vector<std::string> translations;
  for (const Json& item : *items) {
    const Json* line = JsonMember(item, field);
    if (!line || !line->is_string()) return {};
    translations.push_back(line->get<std::string>());
  }
  return JoinTranslatedLines(lines, translations).value_or(std::string());
}

Text KeyedEngine::Origin(const char* realOrigin) const {
  return services_.endpoint ? services_.endpoint->Origin() : Text(realOrigin);
}

Translation KeyedEngine::Translate(const Text& input, const StillWanted& wanted,
                                   const SoFar& soFar) const {
  Translation result;
  result.failure = CallFailure::Refused;
  if (!Complete()) {
    result.refusal = Refusal::NoKey;
    return result;
  }
  const std::string text = FirstCharacters(ToUtf8(input), kMaxTextCharacters);
  const KeyedCall call{
      this,   FromUtf8(text), HasChineseIdeograph(text), std::make_shared<KeyedCall::Notes>(),
      &soFar, &wanted};
  const std::array<Door<KeyedCall>, 1> door = {{{
      DoorName(),
      false,
      [](const KeyedCall& c) { return c.engine->Request(c); },
      nullptr,
      nullptr,
      Limits(),
      [](const KeyedCall& c, int status, const Text& answer) {
        return FromUtf8(c.engine->Read(c, status, ToUtf8(answer)));
      },
  }}};
  result = ThroughDoors<KeyedCall>(door, call, services_.http, memory_, services_.options, wanted);
  if (!result.text.empty()) return result;
  // Why, where the service answered or the request was never made; else the doors' reason.
  const std::lock_guard lock(call.notes->mutex);
  if (result.failure != CallFailure::Refused && call.notes->refusal == Refusal::None) return result;
  result.failure = CallFailure::Refused;
  result.refusal = call.notes->refusal == Refusal::None ? Refusal::Other : call.notes->refusal;
  result.message = FromUtf8(call.notes->message);
  return result;
}

}  // namespace talvo
