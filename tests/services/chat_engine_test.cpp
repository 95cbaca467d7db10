// The chat model engine through the platform's real HTTP component against a loopback fake
// of an OpenAI-compatible server: the request, the streamed answer shown as it comes, the
// refusals of the providers.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "support/services.h"
#include "translate/keyed/chat.h"
#include "translate/keyed/keyed_engine.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;
using testing::SeenRequest;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string Chunk(const std::string& content) {
  return "data: " +
         Json{{"object", "chat.completion.chunk"},
              {"choices", {{{"index", 0}, {"delta", {{"content", content}}}}}}}
             .dump() +
         "\n\n";
}

struct Shown {
  std::mutex mutex;
  std::vector<std::pair<Clock::time_point, Text>> texts;
  SoFar Recorder() {
    return [this](const Text& text) {
      std::lock_guard lock(mutex);
      texts.push_back({Clock::now(), text});
    };
  }
};

KeyedSettings Settings(const LoopbackServer& server, const char* provider,
                       const char* key = "sk-1") {
  KeyedSettings settings;
  settings.key = key;
  settings.baseUrl = server.url("/v1");
  settings.model = "m-1";
  settings.provider = provider;
  return settings;
}

TEST(ChatEngine, StreamsTheTranslationIntoTheSectionAsItComes) {
  std::vector<std::pair<int, std::string>> stream = {
      {0, ": keep-alive\n\n"},
      {100, Chunk("")},
      {0, "data: {\"choices\":[{\"delta\":{\"reasoning_content\":\"思考中\"}}]}\n\n"},
      {100, Chunk("你好，")},
      // An event split across two reads.
      {100, Chunk("世界").substr(0, 20)},
      {100, Chunk("世界").substr(20) + Chunk("\n第二行")},
      {0, "data: {\"choices\":[],\"usage\":{\"total_tokens\":3}}\n\ndata: [DONE]\n\n"},
  };
  Json seen;
  std::string auth, accept;
  std::mutex mutex;
  LoopbackServer server([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    seen = Json::parse(r.body, nullptr, false);
    auth = r.header("Authorization");
    accept = r.header("Accept");
    if (r.target != "/v1/chat/completions") return Answer{404, "application/json", "{}"};
    Answer answer{200, "text/event-stream", ""};
    answer.stream = stream;
    return answer;
  });
  auto http = testing::RealHttpClient();
  const auto engine =
      MakeChatEngine(Settings(server, "deepseek"), {*http, testing::SharedCrypto()});
  Shown shown;
  const auto start = Clock::now();
  const Translation result = engine->Translate("Hello, world!\nSecond line", {}, shown.Recorder());
  EXPECT_EQ(result.text, FromUtf8("你好，世界\r\n第二行"));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(auth, "Bearer sk-1");
    EXPECT_EQ(accept, "text/event-stream");
    EXPECT_EQ(seen["model"], "m-1");
    EXPECT_EQ(seen["stream"], true);
    EXPECT_EQ(seen["thinking"]["type"], "disabled");
    EXPECT_FALSE(seen.contains("enable_thinking"));
    EXPECT_EQ(seen["messages"][1]["content"], "Hello, world!\nSecond line");
    EXPECT_NE(seen["messages"][0]["content"].get<std::string>().find("Simplified Chinese"),
              std::string::npos);
  }
  // The first words showed long before the end, and never the reasoning.
  // One update a read that changed the text: "你好，", then the rest in one read.
  ASSERT_EQ(shown.texts.size(), 2u);
  EXPECT_EQ(shown.texts.front().second, FromUtf8("你好，"));
  EXPECT_LT(shown.texts.front().first - start, std::chrono::milliseconds(350));
  for (const auto& [when, text] : shown.texts) EXPECT_EQ(text.find(FromUtf8("思考")), Text::npos);
  EXPECT_EQ(shown.texts.back().second, FromUtf8("你好，世界\r\n第二行"));
}

// Each provider gets its own switch for thinking, and a temperature only where it takes one.
TEST(ChatEngine, EachProviderGetsItsOwnFields) {
  Json seen;
  std::mutex mutex;
  LoopbackServer server([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    seen = Json::parse(r.body, nullptr, false);
    Answer answer{200, "text/event-stream", ""};
    answer.stream = {{0, Chunk("x") + "data: [DONE]\n\n"}};
    return answer;
  });
  auto http = testing::RealHttpClient();
  struct Case {
    const char* provider;
    const char* field;  // the switch, or nullptr
    bool temperature;
  } cases[] = {{"deepseek", "thinking", true},
               {"kimi", "thinking", false},
               {"glm", "thinking", true},
               {"qwen", "enable_thinking", true},
               {"ollama", "reasoning_effort", true},
               {"openai", nullptr, false},
               {"other", nullptr, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(MakeChatEngine(Settings(server, c.provider), {*http, testing::SharedCrypto()})
                  ->Translate(FromUtf8("你好"), {}, {})
                  .text,
              "x");
    std::lock_guard lock(mutex);
    for (const char* field : {"thinking", "enable_thinking", "reasoning_effort"})
      EXPECT_EQ(seen.contains(field), c.field && std::string(c.field) == field) << c.provider;
    EXPECT_EQ(seen.contains("temperature"), c.temperature) << c.provider;
    // Chinese goes to English.
    EXPECT_NE(seen["messages"][0]["content"].get<std::string>().find("into English"),
              std::string::npos);
  }
}

TEST(ChatEngine, RefusalsOfTheProvidersHaveTheirReasons) {
  struct Case {
    int status;
    std::string body;
    bool streamed;
    Refusal refusal;
    const char* message;
  } cases[] = {
      {401,
       R"({"error":{"message":"Incorrect API key provided: sk-1","type":"invalid_request_error","code":"invalid_api_key"}})",
       false, Refusal::KeyRefused, "Incorrect API key provided: sk-1"},
      {402,
       R"({"error":{"message":"Insufficient Balance","type":"unknown_error","code":"invalid_request_error"}})",
       false, Refusal::QuotaUsed, "Insufficient Balance"},
      {429,
       R"({"error":{"message":"You exceeded your current quota","type":"insufficient_quota","code":"insufficient_quota"}})",
       false, Refusal::QuotaUsed, "You exceeded your current quota"},
      {429, R"({"error":{"code":"1113","message":"余额不足或无可用资源包,请充值。"}})", false,
       Refusal::QuotaUsed, "余额不足或无可用资源包,请充值。"},
      {429, R"({"error":{"type":"rate_limit_reached_error","message":"TPM rate limit"}})", false,
       Refusal::TooManyRequests, "TPM rate limit"},
      {400, R"({"error":{"message":"too many tokens","code":"context_length_exceeded"}})", false,
       Refusal::TooLong, "too many tokens"},
      {404,
       R"({"error":{"message":"model \"m-1\" not found, try pulling it first","type":"api_error","code":null}})",
       false, Refusal::ModelUnknown, "model \"m-1\" not found, try pulling it first"},
      {200,
       Chunk("半") + R"(data: {"error":{"message":"Overloaded","type":"server_error"}})"
                     "\n\n",
       true, Refusal::Other, "Overloaded"},
      {503, "", false, Refusal::Other, "HTTP 503"},
  };
  for (const Case& c : cases) {
    LoopbackServer server([&](const SeenRequest&) {
      Answer answer{c.status, c.streamed ? "text/event-stream" : "application/json", c.body};
      if (c.streamed) answer.stream = {{0, c.body}};
      return answer;
    });
    auto http = testing::RealHttpClient();
    const Translation result =
        MakeChatEngine(Settings(server, "other"), {*http, testing::SharedCrypto()})
            ->Translate("Hello", {}, {});
    EXPECT_TRUE(result.text.empty()) << c.message;
    EXPECT_EQ(result.failure, CallFailure::Refused) << c.message;
    EXPECT_EQ(result.refusal, c.refusal) << c.message;
    EXPECT_EQ(ToUtf8(result.message), c.message);
  }
}

// A server that ignores "stream" and answers one JSON object still translates.
TEST(ChatEngine, AnAnswerThatIsNotStreamedIsReadWhole) {
  LoopbackServer server([](const SeenRequest&) {
    return Answer{
        200, "application/json",
        "\n\n" +
            Json{{"choices",
                  {{{"message", {{"role", "assistant"}, {"content", "<think>x</think>\n你好"}}}}}}}
                .dump()};
  });
  auto http = testing::RealHttpClient();
  EXPECT_EQ(MakeChatEngine(Settings(server, "ollama", ""), {*http, testing::SharedCrypto()})
                ->Translate("Hello", {}, {})
                .text,
            FromUtf8("你好"));
}

// A key never goes in clear text to a host on the network; a local server needs none.
TEST(ChatEngine, AKeyGoesInClearTextOnlyToThisMachineOrAPrivateAddress) {
  auto http = testing::RealHttpClient();
  KeyedSettings remote;
  remote.key = "sk-secret";
  remote.baseUrl = "http://api.example.com/v1";
  remote.model = "m";
  const Translation refused =
      MakeChatEngine(remote, {*http, testing::SharedCrypto()})->Translate("Hello", {}, {});
  EXPECT_EQ(refused.refusal, Refusal::KeyNotSafe);
  // No key, no model: said, nothing sent.
  KeyedSettings none;
  none.provider = "deepseek";
  EXPECT_EQ(
      MakeChatEngine(none, {*http, testing::SharedCrypto()})->Translate("Hello", {}, {}).refusal,
      Refusal::NoKey);
  EXPECT_EQ(CompletionsUrl("https://api.deepseek.com/"),
            "https://api.deepseek.com/chat/completions");
  EXPECT_EQ(CompletionsUrl("http://localhost:11434/v1/chat/completions"),
            "http://localhost:11434/v1/chat/completions");
}

}  // namespace
}  // namespace talvo
