// DeepL API: the texts as an array, one unit a line; the Free or Pro host chosen by the key.
#include <atomic>

#include "translate/keyed/answers.h"
#include "translate/keyed/keyed_engine.h"
#include "translate/lines.h"

namespace talvo {

namespace {

class DeepLEngine final : public KeyedEngine {
 public:
  using KeyedEngine::KeyedEngine;

  std::optional<HttpExchange> Request(const KeyedCall& call) const override {
    const Lines lines = SplitLines(ToUtf8(call.text));
    Json texts = Json::array();
    for (const std::size_t i : lines.sent) texts.push_back(lines.all[i]);
    if (texts.empty()) return std::nullopt;
    const Json body = {{"text", texts},
                       {"target_lang", call.chinese ? "EN-US" : "ZH-HANS"},
                       // One unit a line already: a unit is never split further.
                       {"split_sentences", "nonewlines"}};
    HttpExchange request;
    request.url = Origin(FreeHost() ? "https://api-free.deepl.com" : "https://api.deepl.com") +
                  "/v2/translate";
    if (!KeySafeFor(request.url)) {
      call.Refuse(Refusal::KeyNotSafe);
      return std::nullopt;
    }
    request.body = body.dump(-1, ' ', true, Json::error_handler_t::replace);
    request.contentType = "application/json";
    request.headers = {{"Authorization", "DeepL-Auth-Key " + ToUtf8(settings_.key)}};
    return request;
  }

  std::string Read(const KeyedCall& call, int status, const std::string& body) const override {
    if (status != 200) {
      const std::string message = ServiceMessage(body);
      // A Free key on the Pro host or the other way round: the next call takes the other.
      if (status == 403 && message.find("Wrong endpoint") != std::string::npos)
        otherHost_ = !otherHost_;
      call.Refuse(status == 403                    ? Refusal::KeyRefused
                  : status == 456                  ? Refusal::QuotaUsed
                  : status == 429 || status == 529 ? Refusal::TooManyRequests
                  : status == 413                  ? Refusal::TooLong
                                                   : Refusal::Other,
                  message.empty() ? "HTTP " + std::to_string(status) : message);
      return {};
    }
    const auto json = ParseJsonData(body);
    if (!json) return {};
    return ItemsIntoLines(JsonMember(*json, "translations"), "text", ToUtf8(call.text));
  }

 protected:
  bool Complete() const override { return !settings_.key.empty(); }
  const char* DoorName() const override { return "deepl"; }
  PieceLimits Limits() const override { return {kMaxItemsPerRequest, 0}; }

 private:
  bool FreeHost() const {
    const Text& key = settings_.key;
    const bool fx = key.size() > 3 && key.compare(key.size() - 3, 3, ":fx") == 0;
    return fx != otherHost_;
  }
  mutable std::atomic<bool> otherHost_{false};
};

}  // namespace

std::unique_ptr<Engine> MakeDeepLEngine(KeyedSettings settings, KeyedServices services) {
  return std::make_unique<DeepLEngine>(std::move(settings), std::move(services));
}

}  // namespace talvo
