// Youdao 智云: signType v3, SHA-256 of appKey + input + salt + curtime + appSecret, where input
// is a long q shortened to its first ten characters, its length and its last ten. A single
// word comes back as a dictionary entry: its phonetic symbols and short meanings.
#include <chrono>
#include <random>

#include "text/utf8.h"
#include "translate/json_read.h"
#include "translate/keyed/chat.h"
#include "translate/keyed/keyed_engine.h"
#include "translate/percent.h"

namespace talvo {

namespace {

// The code points of a UTF-8 text.
std::vector<std::string> CodePoints(std::string_view utf8) {
  std::vector<std::string> points;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    CodePointAt(utf8, at, length);
    points.emplace_back(utf8.substr(at, length));
    at += length;
  }
  return points;
}

Refusal RefusalOf(const std::string& code) {
  if (code == "108" || code == "110" || code == "111" || code == "202" || code == "203" ||
      code == "206")
    return Refusal::KeyRefused;
  if (code == "401") return Refusal::QuotaUsed;
  if (code == "411" || code == "412") return Refusal::TooManyRequests;
  if (code == "103") return Refusal::TooLong;
  return Refusal::Other;
}

// "英 /gʊd/  美 /ɡʊd/" and the meanings one a line, as the other dictionary shows a word.
std::string WordEntry(const Json& basic) {
  std::string entry;
  const std::string uk = JsonText(basic, "uk-phonetic"), us = JsonText(basic, "us-phonetic");
  if (!uk.empty() || !us.empty()) {
    if (!uk.empty()) entry += "英 /" + uk + "/";
    if (!us.empty()) entry += (entry.empty() ? "" : "  ") + std::string("美 /") + us + "/";
  } else if (const std::string both = JsonText(basic, "phonetic"); !both.empty()) {
    entry = "/" + both + "/";
  }
  if (const Json* explains = JsonMember(basic, "explains"); explains && explains->is_array())
    for (const Json& meaning : *explains)
      if (meaning.is_string()) entry += (entry.empty() ? "" : "\r\n") + meaning.get<std::string>();
  return entry;
}

class YoudaoEngine final : public KeyedEngine {
 public:
  using KeyedEngine::KeyedEngine;

  std::optional<HttpExchange> Request(const KeyedCall& call) const override {
    const std::string q = ToUtf8(call.text);
    if (q.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    const Text url = Origin("https://openapi.youdao.com") + "/api";
    if (!KeySafeFor(url)) {
      call.Refuse(Refusal::KeyNotSafe);
      return std::nullopt;
    }
    const std::string appKey = ToUtf8(settings_.key);
    std::mt19937_64 random(std::random_device{}());
    const std::string salt =
        LowerHex(std::to_string(random()) + std::to_string(random())).substr(0, 32);
    const long long nowMs = services_.options.nowMs
                                ? services_.options.nowMs()
                                : std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    const std::string curtime = std::to_string(nowMs / 1000);
    const auto digest =
        services_.crypto.Sha256(appKey + SignInput(q) + salt + curtime + ToUtf8(settings_.secret));
    if (!digest) return std::nullopt;
    return FormPost(url, "q=" + FormEncode(q) +
                             "&from=auto&to=" + (call.chinese ? "en" : "zh-CHS") +
                             "&appKey=" + FormEncode(appKey) + "&salt=" + salt +
                             "&sign=" + LowerHex(*digest) + "&signType=v3&curtime=" + curtime);
  }

  std::string Read(const KeyedCall& call, int status, const std::string& body) const override {
    const auto json = ParseJsonData(body);
    if (!json || !json->is_object()) {
      call.Refuse(Refusal::Other, "HTTP " + std::to_string(status));
      return {};
    }
    const std::string text = JsonText(*json, "errorCode");
    if (text != "0") {
      call.Refuse(RefusalOf(text), "errorCode " + text);
      return {};
    }
    if (const Json* basic = JsonMember(*json, "basic"))
      if (std::string entry = WordEntry(*basic); !entry.empty()) return entry;
    const Json* translation = JsonMember(*json, "translation");
    if (!translation || !translation->is_array()) return {};
    std::string joined;
    for (const Json& line : *translation)
      if (line.is_string()) joined += (joined.empty() ? "" : "\r\n") + line.get<std::string>();
    return CrLf(joined);
  }

  // The signed form of q: itself up to 20 characters, else the first ten, the length and
  // the last ten.
  static std::string SignInput(const std::string& q) {
    const std::vector<std::string> points = CodePoints(q);
    if (points.size() <= 20) return q;
    std::string input;
    for (std::size_t i = 0; i < 10; ++i) input += points[i];
    input += std::to_string(points.size());
    for (std::size_t i = points.size() - 10; i < points.size(); ++i) input += points[i];
    return input;
  }

 protected:
  bool Complete() const override { return !settings_.key.empty() && !settings_.secret.empty(); }
  const char* DoorName() const override { return "youdao"; }
};

}  // namespace

std::string YoudaoSignInput(const std::string& q) {
  return YoudaoEngine::SignInput(q);
}

std::unique_ptr<Engine> MakeYoudaoEngine(KeyedSettings settings, KeyedServices services) {
  return std::make_unique<YoudaoEngine>(std::move(settings), std::move(services));
}

}  // namespace talvo
