// Baidu 通用翻译: units as the lines of one q, signed with MD5(appid + q + salt + key). The
// standard (free) plan takes one request a second: calls are paced, and one that would wait
// too long says so instead.
#include <chrono>
#include <random>
#include <thread>

#include "translate/keyed/answers.h"
#include "translate/keyed/keyed_engine.h"
#include "translate/lines.h"
#include "translate/percent.h"

namespace talvo {

namespace {

using Clock = std::chrono::steady_clock;

// One request a second, with a margin for the clocks of both ends.
constexpr auto kInterval = std::chrono::milliseconds(1100);
// A call waits at most this long for its turn; a longer queue is a reason, not a wait.
constexpr auto kLongestWait = std::chrono::milliseconds(3000);

Refusal RefusalOf(const std::string& code) {
  if (code == "52003" || code == "54001" || code == "58000" || code == "58002" || code == "90107")
    return Refusal::KeyRefused;
  if (code == "54004") return Refusal::QuotaUsed;
  if (code == "54003" || code == "54005") return Refusal::TooManyRequests;
  return Refusal::Other;
}

class BaiduEngine final : public KeyedEngine {
 public:
  using KeyedEngine::KeyedEngine;

  std::optional<HttpExchange> Request(const KeyedCall& call) const override {
    const Lines lines = SplitLines(ToUtf8(call.text));
    std::string q;
    for (const std::size_t i : lines.sent) q += (q.empty() ? "" : "\n") + lines.all[i];
    if (q.empty()) return std::nullopt;
    const Text url = Origin("https://fanyi-api.baidu.com") + "/api/trans/vip/translate";
    if (!KeySafeFor(url)) {
      call.Refuse(Refusal::KeyNotSafe);
      return std::nullopt;
    }
    if (!WaitForTurn(*call.wanted)) {
      call.Refuse(Refusal::TooManyRequests);
      return std::nullopt;
    }
    const std::string appid = ToUtf8(settings_.key);
    const std::string salt = std::to_string(std::random_device{}() % 1000000000u);
    // Signed over the text itself, before any encoding.
    const auto digest = services_.crypto.Md5(appid + q + salt + ToUtf8(settings_.secret));
    if (!digest) return std::nullopt;
    return FormPost(url, "q=" + FormEncode(q) + "&from=auto&to=" + (call.chinese ? "en" : "zh") +
                             "&appid=" + FormEncode(appid) + "&salt=" + salt +
                             "&sign=" + LowerHex(*digest));
  }

  std::string Read(const KeyedCall& call, int status, const std::string& body) const override {
    const auto json = ParseJsonData(body);
    if (!json || !json->is_object()) {
      call.Refuse(Refusal::Other, "HTTP " + std::to_string(status));
      return {};
    }
    // A string in the documents, a number in some answers.
    if (const std::string code = JsonText(*json, "error_code"); !code.empty() && code != "52000") {
      const std::string message = JsonText(*json, "error_msg");
      call.Refuse(RefusalOf(code), message.empty() ? code : code + " " + message);
      return {};
    }
    return ItemsIntoLines(JsonMember(*json, "trans_result"), "dst", ToUtf8(call.text));
  }

 protected:
  bool Complete() const override { return !settings_.key.empty() && !settings_.secret.empty(); }
  const char* DoorName() const override { return "baidu"; }
  // The standard plan's most per request.
  PieceLimits Limits() const override { return {0, 1000}; }

 private:
  // Takes the next free second of the plan and sleeps until it comes, while still wanted.
  bool WaitForTurn(const StillWanted& wanted) const {
    Clock::time_point turn;
    {
      const std::lock_guard lock(paceMutex_);
      const auto now = Clock::now();
      turn = std::max(now, next_);
      if (turn - now > kLongestWait) return false;
      next_ = turn + kInterval;
    }
    while (Clock::now() < turn) {
      if (wanted && !wanted()) return true;  // the door sees it and sends nothing
      std::this_thread::sleep_for(
          std::min<Clock::duration>(turn - Clock::now(), std::chrono::milliseconds(50)));
    }
    return true;
  }

  mutable std::mutex paceMutex_;
  mutable Clock::time_point next_{};
};

}  // namespace

std::unique_ptr<Engine> MakeBaiduEngine(KeyedSettings settings, KeyedServices services) {
  return std::make_unique<BaiduEngine>(std::move(settings), std::move(services));
}

}  // namespace talvo
