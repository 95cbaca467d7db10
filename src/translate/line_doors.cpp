#include "translate/line_doors.h"

#include "translate/google_rpc.h"
#include "translate/html_text.h"
#include "translate/json_read.h"
#include "translate/percent.h"

namespace talvo {

namespace {

constexpr char kIcibaBatchPath[] = "/dictionary/fy/batch";
constexpr char kIcibaBatchSalt[] = "7ece94d9f9c202b0d2ec557dg4r9bc";

// The sent lines' texts, or nothing when there are none or more than a request takes.
std::optional<std::vector<std::string>> SentTexts(const Lines& lines) {
  if (lines.sent.empty() || lines.sent.size() > kMaxItemsPerRequest) return std::nullopt;
  std::vector<std::string> texts;
  for (const std::size_t i : lines.sent) texts.push_back(lines.all[i]);
  return texts;
}

HttpExchange JsonPost(std::string url, const char* contentType, const Json& body) {
  HttpExchange request = FormPost(std::move(url), body.dump(-1, ' ', true));
  request.contentType = contentType;
  return request;
}

}  // namespace

GooglePair GooglePairFor(bool chinese) {
  return chinese ? GooglePair{"zh-CN", "en"} : GooglePair{"auto", "zh-CN"};
}

// ---- batchexecute ----

std::optional<HttpExchange> RpcLines::RequestFor(const Endpoint& web, GooglePair pair,
                                                 const std::vector<std::size_t>& which) const {
  std::vector<std::pair<std::string, std::string>> calls;
  for (const std::size_t i : which)
    calls.emplace_back(std::to_string(i + 1), lines_.all[lines_.sent[i]]);
  HttpExchange request =
      FormPost(web.Origin() + "/_/TranslateWebserverUi/data/batchexecute?rpcids=MkEWBc&rt=c",
               "f.req=" + FormEncode(RpcEnvelope(calls, pair.source, pair.target)));
  request.contentType = "application/x-www-form-urlencoded;charset=UTF-8";
  request.headers = {{"Referer", "https://translate.google.com/"},
                     {"User-Agent", kBrowserUserAgent}};
  return request;
}

std::optional<HttpExchange> RpcLines::Request(const Endpoint& web, GooglePair pair) const {
  if (!SentTexts(lines_)) return std::nullopt;
  std::vector<std::size_t> all(lines_.sent.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  return RequestFor(web, pair, all);
}

std::optional<HttpExchange> RpcLines::AskAgain(const Endpoint& web, GooglePair pair) {
  if (askedAgain_ || !readable_) return std::nullopt;
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < got_.size(); ++i)
    if (got_[i].empty()) missing.push_back(i);
  if (missing.empty()) return std::nullopt;
  askedAgain_ = true;
  return RequestFor(web, pair, missing);
}

std::string RpcLines::Read(const std::string& utf8Answer) {
  const RpcAnswer answer = ReadRpcAnswer(utf8Answer);
  if (!answer.readable) return std::string();
  readable_ = true;
  for (const auto& [tag, translation] : answer.calls) {
    const unsigned long index =
        tag.find_first_not_of("0123456789") == std::string::npos && !tag.empty() && tag.size() < 6
            ? std::stoul(tag)
            : 0;
    if (index >= 1 && index <= got_.size() && !translation.empty()) got_[index - 1] = translation;
  }
  return JoinTranslatedLines(lines_, got_).value_or(std::string());
}

// ---- translateHtml ----

std::optional<HttpExchange> PageTranslateRequest(const Endpoint& pages, const Lines& lines,
                                                 GooglePair pair) {
  const auto texts = SentTexts(lines);
  if (!texts) return std::nullopt;
  Json items = Json::array();
  for (const std::string& text : *texts) items.push_back(EscapeHtmlText(text));
  HttpExchange request =
      JsonPost(pages.Origin() + "/v1/translateHtml", "application/json+protobuf",
               Json::array({Json::array({items, pair.source, pair.target}), "wt_lib"}));
  request.headers = {{"X-Goog-API-Key", kGooglePageTranslateKey}};
  return request;
}

std::string ReadPageTranslate(const Lines& lines, const std::string& utf8Answer) {
  const auto answer = ParseJsonData(utf8Answer);
  const Json* items = answer ? JsonAt(*answer, {0}) : nullptr;
  if (!items || !items->is_array() || items->size() != lines.sent.size()) return std::string();
  std::vector<std::string> translations;
  for (const Json& item : *items) {
    if (!item.is_string()) return std::string();
    translations.push_back(DecodeHtmlEntities(item.get_ref<const std::string&>()));
  }
  return JoinTranslatedLines(lines, translations).value_or(std::string());
}

// ---- iciba fy/batch ----

std::optional<std::string> IcibaBatchSignature(Crypto& crypto, long long timestampMs) {
  // The query's other names in order: client, key, timestamp.
  const auto digest = crypto.Md5(std::string(kIcibaBatchPath) + "6" + "1000006" +
                                 std::to_string(timestampMs) + kIcibaBatchSalt);
  if (!digest || digest->size() != 16) return std::nullopt;
  return LowerHex(*digest);
}

std::optional<HttpExchange> IcibaBatchRequest(const Endpoint& dictionary, const Lines& lines,
                                              Crypto& crypto, long long timestampMs) {
  const auto texts = SentTexts(lines);
  if (!texts) return std::nullopt;
  const auto signature = IcibaBatchSignature(crypto, timestampMs);
  if (!signature) return std::nullopt;
  // Both directions "auto", as iciba's own page asks.
  const Json body = {{"from", "auto"}, {"to", "auto"}, {"textList", *texts}};
  HttpExchange request =
      JsonPost(dictionary.Origin() + kIcibaBatchPath + "?client=6&key=1000006&timestamp=" +
                   std::to_string(timestampMs) + "&signature=" + *signature,
               "application/json", body);
  request.headers = {{"Origin", "https://www.iciba.com"},
                     {"Referer", "https://www.iciba.com/"},
                     {"User-Agent", kBrowserUserAgent}};
  return request;
}

std::string ReadIcibaBatch(const Lines& lines, const std::string& utf8Answer) {
  const auto answer = ParseJsonData(utf8Answer);
  if (!answer || !answer->is_object()) return std::string();
  const auto code = answer->find("code");
  const auto data = answer->find("data");
  if (code == answer->end() || data == answer->end() || !data->is_array()) return std::string();
  const bool ok = (code->is_number_integer() && *code == 1) || (code->is_string() && *code == "1");
  if (!ok || data->size() != lines.sent.size()) return std::string();
  std::vector<std::string> translations;
  for (const Json& item : *data) {
    const Json* out = &item;
    if (item.is_object()) {
      const auto found = item.find("out");
      out = found == item.end() ? nullptr : &*found;
    }
    if (!out || !out->is_string()) return std::string();
    translations.push_back(out->get<std::string>());
  }
  return JoinTranslatedLines(lines, translations).value_or(std::string());
}

}  // namespace talvo
