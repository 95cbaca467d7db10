// One loopback fake that answers as each API with the user's key: DeepL, an OpenAI-compatible
// chat server (streamed, at /v1), Baidu and Youdao, each refusing a request without its key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "translate/engine_table.h"

namespace talvo::testing {

// The keys it takes, and what each engine answers.
inline constexpr char kDeepLKey[] = "deepl-key-1";
inline constexpr char kChatKey[] = "chat-key-1";
inline constexpr char kBaiduAppId[] = "baidu-id";
inline constexpr char kYoudaoAppKey[] = "youdao-id";

// The answer of the API at the request's path; nothing for any other path.
inline std::optional<Answer> KeyedServices(const SeenRequest& r) {
  if (r.target == "/v2/translate")
    return r.header("Authorization") == std::string("DeepL-Auth-Key ") + kDeepLKey
               ? Answer{200, "application/json", R"({"translations":[{"text":"深度"}]})"}
               : Answer{403, "application/json", R"({"message":"Forbidden"})"};
  if (r.target == "/v1/chat/completions") {
    if (r.header("Authorization") != std::string("Bearer ") + kChatKey)
      return Answer{401, "application/json", R"({"error":{"message":"Incorrect API key"}})"};
    Answer answer{200, "text/event-stream", ""};
    answer.stream = {
        {0, ": keep-alive\n\n"},
        {50, "data: {\"choices\":[{\"delta\":{\"content\":\"聊\"}}]}\n\n"},
        {50, "data: {\"choices\":[{\"delta\":{\"content\":\"天\"}}]}\n\ndata: [DONE]\n\n"}};
    return answer;
  }
  if (r.target == "/api/trans/vip/translate")
    return r.body.find(std::string("appid=") + kBaiduAppId) != std::string::npos
               ? Answer{200, "application/json", R"({"trans_result":[{"src":"x","dst":"百度"}]})"}
               : Answer{200, "application/json", R"({"error_code":"52003"})"};
  if (r.target == "/api")
    return r.body.find(std::string("appKey=") + kYoudaoAppKey) != std::string::npos
               ? Answer{200, "application/json", R"({"errorCode":"0","translation":["有道"]})"}
               : Answer{200, "application/json", R"({"errorCode":"108"})"};
  return std::nullopt;
}

// A chat server's streamed answer for a request with `key`: "你好" at once, "世界" 600 ms
// later (so the first words show well before the end); a refusal for any other key.
inline Answer StreamedChat(const SeenRequest& r, const std::string& key) {
  if (r.header("Authorization") != "Bearer " + key)
    return Answer{401, "application/json", R"({"error":{"message":"bad key"}})"};
  Answer answer{200, "text/event-stream", ""};
  answer.stream = {{0, ": keep-alive\n\n"},
                   {100, "data: {\"choices\":[{\"delta\":{\"content\":\"你好\"}}]}\n\n"},
                   {600, "data: {\"choices\":[{\"delta\":{\"content\":\"世界\"}}]}\n\n"},
                   {0, "data: [DONE]\n\n"}};
  return answer;
}

// The four engines chosen and filled in for that fake at `origin` (its chat server at /v1),
// in the popup's order: DeepL, the chat model, Baidu, Youdao; Google and iciba not shown.
inline std::vector<EngineChoice> KeyedChoicesAt(const std::string& origin) {
  std::vector<EngineChoice> choices(4);
  choices[0] = {"deepl", true, {}, {kDeepLKey}};
  choices[1] = {"chat", true, {}, {kChatKey, "", origin + "/v1", "m", "other"}};
  choices[2] = {"baidu", true, {}, {kBaiduAppId, "baidu-secret"}};
  choices[3] = {"youdao", true, {}, {kYoudaoAppKey, "youdao-secret"}};
  return CompleteChoices(choices);
}

// What the popup shows for them.
inline constexpr char kKeyedPopupText[] =
    "DeepL\n深度\n\n大模型翻译\n聊天\n\n百度翻译\n百度\n\n有道智云\n有道";

}  // namespace talvo::testing
