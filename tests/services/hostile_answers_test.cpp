// Hostile and broken answers through both engines, end to end: the real HTTP component and
// script engine against a loopback service that answers with them. Each gives its specified
// result (mostly the empty Text), runs nothing, and returns.
#include <gtest/gtest.h>

#include <string>

#include "support/loopback_server.h"
#include "support/services.h"
#include "translate/engines.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

struct Hostile {
  const char* name;
  std::string google, iciba;  // the answers each engine gets
  std::string expected;       // UTF-8, for both engines
};

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Bytes that are no UTF-8 become the replacement character.
const char kTwoReplacements[] = "a\uFFFD\uFFFDb";
// A lone surrogate is no character: Windows' conversion to UTF-8 replaces it, ours with "?".
#ifdef _WIN32
const char kLoneSurrogates[] = "\uFFFDx\uFFFD";
#else
const char kLoneSurrogates[] = "?x?";
#endif

std::vector<Hostile> Cases() {
  const std::string deep = Repeat("[", 100000) + Repeat("]", 100000);
  const std::string big(10 << 20, 'x');
  return {
      {"invoked function", R"((function(){return [[["A"]]];})())",
       R"((function(){return {"content":{"out":"A"}};})())", ""},
      {"assignment to a global", R"(x=[[["A"]]])", R"(x={"content":{"out":"A"}})", ""},
      {"endless loop", "for(;;){}", "for(;;){}", ""},
      {"breaks out of its quotes", R"([[["a"+(x=1)+"b"]]])", R"({"content":{"out":"a"+(x=1)+"b"}})",
       ""},
      {"strings joined", R"([[["a"+"b"]]])", R"({"content":{"out":"a"+"b"}})", ""},
      {"constructor chain", R"([0]["constructor"]["constructor"]("for(;;){}")())",
       R"({}["constructor"]["constructor"]("for(;;){}")())", ""},
      {"nested 100000 deep", deep, "{\"content\":{\"out\":" + deep + "}}", ""},
      {"nested 100000 deep inside a literal", "[[[\"A\"]]," + deep + "]",
       "{\"content\":{\"out\":\"A\",\"x\":" + deep + "}}", ""},
      {"10 MB of garbage", big, big, ""},
      {"HTML error page",
       "<html><head><title>429</title></head><body>unusual traffic</body></html>",
       "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>", ""},
      {"truncated", R"([[["你好","hello",null,null,1)", R"({"content":{"out":"你好)", ""},
      {"invalid UTF-8 inside a string",
       "[[[\"a\xff\xfe"
       "b\"]]]",
       "{\"content\":{\"out\":\"a\xff\xfe"
       "b\"}}",
       kTwoReplacements},
      {"lone surrogate escapes", R"([[["\ud800x\udc00"]]])",
       R"({"content":{"out":"\ud800x\udc00"}})", kLoneSurrogates},
  };
}

TEST(HostileAnswers, BothEnginesGiveTheSpecifiedResult) {
  for (const Hostile& c : Cases()) {
    LoopbackServer server([&](const testing::SeenRequest& request) {
      const bool iciba = request.target.rfind("/ajax.php", 0) == 0;
      return Answer{200, "application/json; charset=utf-8", iciba ? c.iciba : c.google};
    });
    auto scripts = testing::RealScriptEngine();
    auto http = testing::RealHttpClient();
    const Endpoint loopback{"http", "127.0.0.1", server.port()};
    EXPECT_EQ(GoogleEngine(AllAt(loopback), *scripts, *http).GoogleTranslate("hello"),
              FromUtf8(c.expected))
        << c.name;
    EXPECT_EQ(IcibaEngine(AllAt(loopback), *scripts, *http, testing::SharedCrypto())
                  .IcibaTranslate("hello"),
              FromUtf8(c.expected))
        << c.name;
  }
}

// An answer over 4 MiB fails its exchange (nothing of it is kept); a large one under that is
// read, and its translation cut to 64 KiB, never inside a character, before any window gets it.
TEST(HostileAnswers, AnswersAndTranslationsAreBounded) {
  std::string text;
  LoopbackServer server([&](const testing::SeenRequest& request) {
    if (request.target.rfind("/ajax.php", 0) == 0)
      return Answer{200, "application/json", "{\"content\":{\"out\":\"" + text + "\"}}"};
    return Answer{200, "application/json", "[[[\"" + text + "\"]]]"};
  });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const Endpoint loopback{"http", "127.0.0.1", server.port()};
  GoogleEngine google(AllAt(loopback), *scripts, *http);
  IcibaEngine iciba(AllAt(loopback), *scripts, *http, testing::SharedCrypto());

  text = std::string(5 << 20, 'a');
  EXPECT_EQ(google.GoogleTranslate("hello"), "");
  EXPECT_EQ(iciba.IcibaTranslate("hello"), "");
  HttpExchange get;
  get.method = "GET";
  get.url = server.url("/translate_a/single?client=dict-chrome-ex");
  const HttpAnswer tooLarge = http->Exchange(get);
  EXPECT_NE(tooLarge.outcome, HttpAnswer::Outcome::Answered);
  EXPECT_NE(tooLarge.failure.find("4 MiB"), std::string::npos) << tooLarge.failure;

  // 1 MiB of a three-byte character: cut to whole characters within 64 KiB.
  text.clear();
  for (int i = 0; i < (1 << 20) / 3; ++i) text += "中";
  for (const Text& result : {google.GoogleTranslate("hello"), iciba.IcibaTranslate("hello")}) {
    const std::string utf8 = ToUtf8(result);
    EXPECT_LE(utf8.size(), 64u << 10);
    EXPECT_GT(utf8.size(), (64u << 10) - 3);
    EXPECT_EQ(ToUtf8(FromUtf8(utf8)), utf8);  // no character cut in half
  }
}

}  // namespace
}  // namespace talvo
