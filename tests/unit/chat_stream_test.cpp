// A chat model's streamed answer read piece by piece, cut anywhere.
#include "translate/keyed/chat_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace talvo {
namespace {

std::string Chunk(const std::string& delta) {
  return R"(data: {"id":"c","object":"chat.completion.chunk","choices":[{"index":0,"delta":)" +
         delta + R"(,"finish_reason":null}]})" + "\n\n";
}

struct Case {
  const char* what;
  std::string stream;
  std::string visible;
  bool done;
  std::string error;
};

TEST(ChatStream, ReadsEveryShapeCutAtEveryByte) {
  const Case cases[] = {
      {"plain chunks, a usage chunk without choices, [DONE]",
       Chunk(R"({"role":"assistant","content":""})") + Chunk(R"({"content":"你好"})") +
           Chunk(R"({"content":"，世界"})") +
           "data: {\"choices\":[],\"usage\":{\"total_tokens\":9}}\n\ndata: [DONE]\n\n",
       "你好，世界", true, ""},
      {"keep-alive comments and CRLF lines",
       ": keep-alive\r\n\r\n" + std::string(": keep-alive\r\n\r\n") +
           "data: {\"choices\":[{\"delta\":{\"content\":\"A\"}}]}\r\n\r\ndata: [DONE]\r\n\r\n",
       "A", true, ""},
      {"reasoning fields are never the text",
       Chunk(R"({"reasoning_content":"Let me think","content":null})") +
           Chunk(R"({"reasoning":"hmm"})") + Chunk(R"({"content":"译文"})") + "data: [DONE]\n\n",
       "译文", true, ""},
      {"a think block inside the content",
       Chunk(R"({"content":"<think>"})") + Chunk(R"({"content":"plan</th"})") +
           Chunk(R"({"content":"ink>\n\n结果"})") + "data: [DONE]\n\n",
       "结果", true, ""},
      {"an error inside a 200 stream",
       Chunk(R"({"content":"部分"})") +
           "data: {\"error\":{\"message\":\"Rate limit reached\",\"type\":\"requests\","
           "\"code\":\"rate_limit_exceeded\"}}\n\n",
       "部分", false, "Rate limit reached"},
      {"the last event without its line end",
       Chunk(R"({"content":"x"})") + "data: {\"choices\":[{\"delta\":{\"content\":\"y\"}}]}", "xy",
       false, ""},
      {"an event name and garbage lines around good data",
       "event: message\nid: 4\nretry: 10\n" + Chunk(R"({"content":"ok"})") + "data: {not json\n\n",
       "ok", false, ""},
  };
  for (const Case& c : cases) {
    // Whole, then cut at every byte.
    for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
      ChatStream stream;
      stream.Feed(std::string_view(c.stream).substr(0, cut));
      stream.Feed(std::string_view(c.stream).substr(cut));
      stream.Finish();
      ASSERT_EQ(stream.Visible(), c.visible) << c.what << " cut at " << cut;
      ASSERT_EQ(stream.Done(), c.done) << c.what;
      ASSERT_EQ(stream.Error(), c.error) << c.what;
    }
  }
}

// What is shown grows as the chunks come: the first words before the end.
TEST(ChatStream, ShowsTheFirstWordsBeforeTheEnd) {
  ChatStream stream;
  EXPECT_FALSE(stream.Feed(": keep-alive\n\n"));
  EXPECT_TRUE(stream.Feed(Chunk(R"({"content":"第一"})")));
  EXPECT_EQ(stream.Visible(), "第一");
  EXPECT_FALSE(stream.Feed(Chunk(R"({"reasoning_content":"x"})")));
  EXPECT_TRUE(stream.Feed(Chunk(R"({"content":"句"})")));
  EXPECT_EQ(stream.Visible(), "第一句");
  // Inside a think block nothing new shows.
  EXPECT_FALSE(stream.Feed(Chunk(R"({"content":"<think>secret"})")));
  EXPECT_EQ(stream.Visible(), "第一句");
}

TEST(ChatStream, AWholeJsonAnswerIsReadToo) {
  std::string content, error, code;
  ASSERT_TRUE(ReadChatAnswer(
      "\n\n{\"choices\":[{\"index\":0,\"message\":{\"role\":\"assistant\",\"content\":"
      "\"<think>x</think>你好\",\"reasoning_content\":\"y\"}}]}",
      content, error, code));
  EXPECT_EQ(content, "你好");
  ASSERT_TRUE(ReadChatAnswer(
      R"({"error":{"message":"Incorrect API key provided","type":"invalid_request_error","code":"invalid_api_key"}})",
      content, error, code));
  EXPECT_EQ(error, "Incorrect API key provided");
  EXPECT_EQ(code, "invalid_api_key");
  ASSERT_TRUE(
      ReadChatAnswer(R"({"error":{"code":"1113","message":"余额不足"}})", content, error, code));
  EXPECT_EQ(code, "1113");
  EXPECT_FALSE(ReadChatAnswer("data: [DONE]", content, error, code));
  EXPECT_FALSE(ReadChatAnswer(R"({"choices":"no"})", content, error, code));
}

}  // namespace
}  // namespace talvo
