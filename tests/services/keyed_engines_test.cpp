// The engines with the user's own key, through the platform's real HTTP component and
// cryptography, against loopback fakes of each API that check what they get as the services do.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/crypto.h"
#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/services.h"
#include "translate/keyed/keyed_engine.h"
#include "translate/percent.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::FormField;
using testing::LoopbackServer;
using testing::SeenRequest;
using Json = nlohmann::json;

std::string Md5Hex(const std::string& data) {
  return LowerHex(*testing::SharedCrypto().Md5(data));
}
std::string Sha256Hex(const std::string& data) {
  return LowerHex(*testing::SharedCrypto().Sha256(data));
}

Endpoint At(const LoopbackServer& server) {
  return {"http", "127.0.0.1", server.port()};
}

// The vendors' worked examples and the fact sheet's vectors, on the platform's digests.
TEST(KeyedSigns, TheVendorsVectorsHold) {
  EXPECT_EQ(Md5Hex("2015063000000001apple143566028812345678"), "f89f9594663708c1605f3d736d01d2d4");
  EXPECT_EQ(Md5Hex("2015063000000001" + std::string("你好，世界") + "143566028812345678"),
            "e4399bb07f70e1c6a8c3b2f1860fde19");
  struct Case {
    const char* q;
    const char* input;
    const char* sign;
  } cases[] = {
      {"good", "good", "48f1b57095d0aee8ba9a1fb6b8aa005e3e5255d925e28379b7c98940f344c60f"},
      {"The quick brown fox jumps over the lazy dog.", "The quick 44 lazy dog.",
       "86945dc44f4d09ccf845d7c1ea9afd947117df3c28d5e0e83c8b5865ab74d4da"},
      {"这是一个用于测试有道签名截断规则的比较长的中文句子。",
       "这是一个用于测试有道26的比较长的中文句子。",
       "35babae7345e6f7f013acfd5941a782ad483fbf176f31b33a2970667b3a56a9e"},
      // Exactly 20 characters: itself.
      {"12345678901234567890", "12345678901234567890", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YoudaoSignInput(c.q), c.input) << c.q;
    if (c.sign) {
      EXPECT_EQ(Sha256Hex(std::string("ff889495") + c.input + "1995882C5064805BC30A39829B779D7B" +
                          "1543199847" + "SECRETSECRET"),
                c.sign)
          << c.q;
    }
  }
}

TEST(KeyedSigns, AKeyGoesOnlyOverHttpsOrToThisMachineOrAPrivateAddress) {
  const std::pair<const char*, bool> cases[] = {
      {"https://api.deepseek.com/chat/completions", true},
      {"http://localhost:11434/v1/chat/completions", true},
      {"http://127.0.0.1:8080/v1", true},
      {"http://[::1]:11434/v1", true},
      {"http://192.168.1.20:11434/v1", true},
      {"http://10.0.0.5/v1", true},
      {"http://172.16.0.1/v1", true},
      {"http://172.32.0.1/v1", false},
      {"http://api.deepseek.com/v1", false},
      {"http://127.0.0.1.example.com/v1", false},
      {"http://user@example.com@127.0.0.1/v1", true},  // the host is what follows the last @
      {"ftp://127.0.0.1/v1", false},
      {"api.deepseek.com", false},
  };
  for (const auto& [url, safe] : cases) EXPECT_EQ(KeySafeFor(url), safe) << url;
}

struct Harness {
  std::unique_ptr<HttpClient> http = testing::RealHttpClient();
  std::vector<DoorAttempt> trace;
  std::mutex traceMutex;
  KeyedServices Services(const LoopbackServer& server) {
    EngineOptions options;
    options.trace = [this](const DoorAttempt& a) {
      std::lock_guard lock(traceMutex);
      trace.push_back(a);
    };
    return {*http, testing::SharedCrypto(), options, At(server)};
  }
};

// ---- DeepL ----

TEST(DeepL, TranslatesUnitsAsAnArrayWithTheKeyInTheHeaderOnly) {
  LoopbackServer server([](const SeenRequest& r) {
    const auto body = Json::parse(r.body, nullptr, false);
    if (r.target != "/v2/translate" || r.header("Authorization") != "DeepL-Auth-Key k-1:fx" ||
        r.contentType != "application/json" || body.is_discarded())
      return Answer{400, "application/json", R"({"message":"bad"})"};
    Json out = Json::array();
    for (const auto& text : body["text"])
      out.push_back(
          {{"detected_source_language", "EN"},
           {"text", body["target_lang"].get<std::string>() + ":" + text.get<std::string>()}});
    return Answer{200, "application/json", Json{{"translations", out}}.dump()};
  });
  Harness h;
  const auto engine = MakeDeepLEngine({"k-1:fx"}, h.Services(server));
  const Translation english = engine->Translate("Hello, world!\n\nGood morning", {}, {});
  EXPECT_EQ(english.text, "ZH-HANS:Hello, world!\r\n\r\nZH-HANS:Good morning");
  EXPECT_EQ(engine->Translate(FromUtf8("你好"), {}, {}).text, FromUtf8("EN-US:你好"));
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].target.find("k-1"), std::string::npos);
  for (const DoorAttempt& a : h.trace) EXPECT_EQ(a.failure.find("k-1"), std::string::npos);
}

TEST(DeepL, EachRefusalHasItsReason) {
  struct Case {
    int status;
    const char* body;
    Refusal refusal;
    const char* message;
  } cases[] = {
      {403, R"({"message":"Wrong endpoint. Use https://api-free.deepl.com"})", Refusal::KeyRefused,
       "Wrong endpoint. Use https://api-free.deepl.com"},
      {456, R"({"message":"Quota Exceeded"})", Refusal::QuotaUsed, "Quota Exceeded"},
      {429, "", Refusal::TooManyRequests, "HTTP 429"},
      {529, "", Refusal::TooManyRequests, "HTTP 529"},
      {413, "", Refusal::TooLong, "HTTP 413"},
      {500, R"({"message":"Internal error"})", Refusal::Other, "Internal error"},
  };
  for (const Case& c : cases) {
    LoopbackServer server([&](const SeenRequest&) {
      return Answer{c.status, "application/json", c.body};
    });
    Harness h;
    const Translation result =
        MakeDeepLEngine({"key"}, h.Services(server))->Translate("Hello", {}, {});
    EXPECT_TRUE(result.text.empty());
    EXPECT_EQ(result.failure, CallFailure::Refused) << c.status;
    EXPECT_EQ(result.refusal, c.refusal) << c.status;
    EXPECT_EQ(result.message, c.message) << c.status;
  }
}

TEST(DeepL, NoKeyIsAReasonAndSendsNothing) {
  LoopbackServer server([](const SeenRequest&) { return Answer{}; });
  Harness h;
  const Translation result = MakeDeepLEngine({}, h.Services(server))->Translate("Hello", {}, {});
  EXPECT_EQ(result.refusal, Refusal::NoKey);
  EXPECT_TRUE(server.requests().empty());
}

// ---- Baidu ----

// Checks the sign as the service does and answers each line of q.
Answer BaiduService(const SeenRequest& r, const char* secret) {
  const std::string body = "?" + r.body;
  const std::string q = FormField(body, "q"), appid = FormField(body, "appid"),
                    salt = FormField(body, "salt");
  if (FormField(body, "sign") != Md5Hex(appid + q + salt + secret))
    return {200, "application/json", R"({"error_code":"54001","error_msg":"Invalid Sign"})"};
  Json lines = Json::array();
  for (std::size_t at = 0; at <= q.size();) {
    const std::size_t end = std::min(q.find('\n', at), q.size());
    lines.push_back({{"src", q.substr(at, end - at)},
                     {"dst", FormField(body, "to") + ":" + q.substr(at, end - at)}});
    at = end + 1;
  }
  return {200, "application/json",
          Json{{"from", "auto"}, {"to", FormField(body, "to")}, {"trans_result", lines}}.dump()};
}

TEST(Baidu, SignsTheTextItselfAndPacesToOneRequestASecond) {
  LoopbackServer server([](const SeenRequest& r) { return BaiduService(r, "s3cret"); });
  Harness h;
  const auto engine = MakeBaiduEngine({"2015063000000001", "s3cret"}, h.Services(server));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(engine->Translate("a & b = 100%\n\nline two", {}, {}).text,
            "zh:a & b = 100%\r\n\r\nzh:line two");
  EXPECT_EQ(engine->Translate(FromUtf8("你好，世界"), {}, {}).text, FromUtf8("en:你好，世界"));
  // The second request waited for the plan's next second.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  // Five presses at once: the queue takes those whose turn comes within three seconds (the
  // plan's next second is already taken), the others say why at once; none shows an error
  // code as its text.
  server.ForgetRequests();
  std::vector<std::future<Translation>> presses;
  for (int i = 0; i < 5; ++i)
    presses.push_back(
        std::async(std::launch::async, [&] { return engine->Translate("x", {}, {}); }));
  int translated = 0, tooMany = 0;
  for (auto& press : presses) {
    const Translation result = press.get();
    translated += result.text == "zh:x";
    tooMany += result.text.empty() && result.refusal == Refusal::TooManyRequests;
  }
  EXPECT_EQ(translated + tooMany, 5);
  EXPECT_GE(translated, 2);
  EXPECT_GE(tooMany, 1);
  EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(translated));
}

TEST(Baidu, ErrorCodesBecomeReasonsNeverText) {
  const std::pair<const char*, Refusal> cases[] = {
      {R"({"error_code":"52003","error_msg":"UNAUTHORIZED USER"})", Refusal::KeyRefused},
      {R"({"error_code":"54003","error_msg":"Invalid Access Limit"})", Refusal::TooManyRequests},
      {R"({"error_code":54004})", Refusal::QuotaUsed},
      {R"({"error_code":"58001","error_msg":"INVALID_TO_PARAM"})", Refusal::Other},
  };
  for (const auto& [body, refusal] : cases) {
    LoopbackServer server([&](const SeenRequest&) {
      return Answer{200, "application/json", body};
    });
    Harness h;
    const Translation result =
        MakeBaiduEngine({"id", "key"}, h.Services(server))->Translate("x", {}, {});
    EXPECT_TRUE(result.text.empty()) << body;
    EXPECT_EQ(result.refusal, refusal) << body;
    EXPECT_FALSE(result.message.empty()) << body;
  }
  // A wrong secret: the fake's own check refuses the sign.
  LoopbackServer server([](const SeenRequest& r) { return BaiduService(r, "right"); });
  Harness h;
  const Translation wrong =
      MakeBaiduEngine({"id", "wrong"}, h.Services(server))->Translate("x", {}, {});
  EXPECT_EQ(wrong.refusal, Refusal::KeyRefused);
  EXPECT_EQ(wrong.message, "54001 Invalid Sign");
}

// ---- Youdao ----

Answer YoudaoService(const SeenRequest& r) {
  const std::string body = "?" + r.body;
  const std::string q = FormField(body, "q");
  const std::string expected =
      Sha256Hex(FormField(body, "appKey") + YoudaoSignInput(q) + FormField(body, "salt") +
                FormField(body, "curtime") + "SECRETSECRET");
  if (FormField(body, "signType") != "v3" || FormField(body, "sign") != expected ||
      FormField(body, "curtime") != "1543199847")
    return {200, "application/json", R"({"errorCode":"202","l":"EN2zh-CHS"})"};
  if (q == "good")
    return {200, "application/json",
            R"({"errorCode":"0","query":"good","translation":["好"],"basic":{"phonetic":"gʊd",)"
            R"("uk-phonetic":"gʊd","us-phonetic":"ɡʊd","explains":["adj. 好的","n. 好处"]},)"
            R"("l":"EN2zh-CHS"})"};
  return {200, "application/json",
          Json{{"errorCode", "0"},
               {"translation", {FormField(body, "to") + ":" + q}},
               {"l", "EN2zh-CHS"}}
              .dump()};
}

TEST(Youdao, SignsWithTheTruncationRuleAndShowsAWordAsAnEntry) {
  LoopbackServer server(YoudaoService);
  Harness h;
  KeyedServices services = h.Services(server);
  services.options.nowMs = [] { return 1543199847123LL; };
  const auto engine = MakeYoudaoEngine({"ff889495", "SECRETSECRET"}, services);
  EXPECT_EQ(engine->Translate("good", {}, {}).text,
            FromUtf8("英 /gʊd/  美 /ɡʊd/\r\nadj. 好的\r\nn. 好处"));
  const Text longer = "The quick brown fox jumps over the lazy dog.\nSecond line.";
  EXPECT_EQ(engine->Translate(longer, {}, {}).text,
            "zh-CHS:The quick brown fox jumps over the lazy dog.\r\nSecond line.");
  const Text chinese = FromUtf8("这是一个用于测试有道签名截断规则的比较长的中文句子。");
  EXPECT_EQ(engine->Translate(chinese, {}, {}).text, "en:" + chinese);
  const Translation wrong =
      MakeYoudaoEngine({"ff889495", "other"}, services)->Translate("good", {}, {});
  EXPECT_EQ(wrong.refusal, Refusal::KeyRefused);
}

TEST(Youdao, ErrorCodesBecomeReasons) {
  const std::pair<const char*, Refusal> cases[] = {{"108", Refusal::KeyRefused},
                                                   {"401", Refusal::QuotaUsed},
                                                   {"411", Refusal::TooManyRequests},
                                                   {"103", Refusal::TooLong},
                                                   {"302", Refusal::Other}};
  for (const auto& [code, refusal] : cases) {
    LoopbackServer server([&](const SeenRequest&) {
      return Answer{200, "application/json", std::string(R"({"errorCode":")") + code + "\"}"};
    });
    Harness h;
    const Translation result =
        MakeYoudaoEngine({"a", "b"}, h.Services(server))->Translate("x", {}, {});
    EXPECT_EQ(result.refusal, refusal) << code;
    EXPECT_EQ(result.message, std::string("errorCode ") + code);
  }
}

}  // namespace
}  // namespace talvo
