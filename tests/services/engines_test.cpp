// The two engines and their scripts on the platform's real script engine and HTTP component,
// against a fake service on the loopback interface.
#include "translate/engines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "support/services.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

constexpr std::uint32_t kSeed = 406398;
constexpr std::uint32_t kKeyPart2 = 2087938574u;  // 561666268 + 1526272306

// The token in plain unsigned 32-bit arithmetic over the text's UTF-8 bytes, written
// independently of the script.
std::string ExpectedToken(const std::string& utf8) {
  std::uint32_t x = kSeed;
  for (const char ch : utf8) {
    x += static_cast<unsigned char>(ch);
    x += x << 10;
    x ^= x >> 6;
  }
  x += x << 3;
  x ^= x >> 11;
  x += x << 15;
  x ^= kKeyPart2;
  const std::uint32_t r = x % 1000000;
  return std::to_string(r) + "." + std::to_string(r ^ kSeed);
}

Endpoint Loopback(const LoopbackServer& server) {
  return {"http", "127.0.0.1", server.port()};
}

TEST(ContainsChinese, IdeographsOfTheBasicBlockOnly) {
  struct Case {
    const char* text;  // UTF-8
    bool chinese;
  } cases[] = {
      {"hello 中 world", true},    {"你好", true},
      {"日本語のテキスト", true},   // kanji in the range
      {"，。！？【】", false},      // Chinese punctuation
      {"ＡＢＣ１２３", false},      // full-width forms
      {"ひらがなカタカナ", false},  // kana
      {"한국어", false},            // Hangul
      {"plain English", false},    {"", false},
  };
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  GoogleEngine engine(GoogleHosts(), *scripts, *http);
  for (const Case& c : cases)
    EXPECT_EQ(engine.ContainsChinese(FromUtf8(c.text)), c.chinese) << c.text;
}

TEST(ContainsChinese, FalseWithoutAScriptEngine) {
  auto scripts = testing::MissingScriptEngine();
  auto http = testing::RealHttpClient();
  EXPECT_FALSE(GoogleEngine(GoogleHosts(), *scripts, *http).ContainsChinese(FromUtf8("中")));
}

// The token script with a door that builds its argument from UTF-16 code units, so that
// pairs and lone surrogates reach tk on every platform.
Text TokenOfCodeUnits(ScriptEngine& scripts, const std::string& units) {
  const Text script =
      Text(TokenScript) +
      "\nfunction tkUnits(list) {"
      "  var s = '';"
      "  if (list != '') {"
      "    var p = list.split(',');"
      "    for (var i = 0; i < p.length; i++) s += String.fromCharCode(Number(p[i]));"
      "  }"
      "  return tk(s);"
      "}";
  return RunScript(scripts, script, "tkUnits", units);
}

TEST(Token, MatchesTheOneAtATimeHashOverUtf8) {
  struct Case {
    const char* name;
    std::string units;  // UTF-16 code units, comma-separated
    std::string utf8;   // the bytes the token must cover
  } cases[] = {
      {"ascii", "104,101,108,108,111", "hello"},
      {"chinese", "20320,22909", "你好"},
      {"two-byte", "233", "é"},
      {"emoji pair", "55357,56832", "\xF0\x9F\x98\x80"},
      {"lone high surrogate", "55296", "\xED\xA0\x80"},
      {"lone low surrogate then letter", "56320,97",
       "\xED\xB0\x80"
       "a"},
      {"empty", "", ""},
  };
  auto scripts = testing::RealScriptEngine();
  for (const Case& c : cases) {
    const Text token = TokenOfCodeUnits(*scripts, c.units);
    EXPECT_EQ(token, ExpectedToken(c.utf8)) << c.name;
    const auto dot = token.find('.');
    ASSERT_NE(dot, Text::npos) << c.name;
    const std::string first = token.substr(0, dot);
    EXPECT_LE(first.size(), 6u) << c.name;
    EXPECT_TRUE(first == "0" || first[0] != '0') << c.name;
    EXPECT_EQ(std::stoul(token.substr(dot + 1)), std::stoul(first) ^ kSeed) << c.name;
  }
}

TEST(Token, OfTheSystemTextAndTheKey) {
  auto scripts = testing::RealScriptEngine();
  for (const char* text : {"hello world", "中文 mixed", "AT&T 1+1=2 100%"})
    EXPECT_EQ(RunScript(*scripts, TokenScript, "tk", FromUtf8(text)), ExpectedToken(text)) << text;
  const Text script = Text(TokenScript) + "\nfunction key(a) { return TKK; }";
  EXPECT_EQ(RunScript(*scripts, script, "key", ""), "406398.2087938574");
}

const char kQueryTail[] =
    "&dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t&ie=UTF-8&oe=UTF-8&source=bh"
    "&ssel=0&tsel=0&kc=1&tk=";

TEST(GoogleTranslate, SendsTheRequestAndParsesTheAnswer) {
  struct Case {
    const char* text;  // UTF-8
    const char* direction;
    const char* body;
  } cases[] = {
      {"hello", "&sl=auto&tl=zh-CN&hl=zh-CN", "q=hello"},
      {"你好", "&sl=zh-CN&tl=en&hl=en", "q=%E4%BD%A0%E5%A5%BD"},
      {"AT&T 1+1=2 100%", "&sl=auto&tl=zh-CN&hl=zh-CN", "q=AT%26T+1%2B1%3D2+100%25"},
      {"", "&sl=auto&tl=zh-CN&hl=zh-CN", "q="},
  };
  LoopbackServer server([](const auto&) {
    return Answer{200, "application/json; charset=utf-8",
                  "[[[\"译文\",\"source\",null,null,1]],null,\"en\"]"};
  });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  GoogleEngine engine(AllAt(Loopback(server)), *scripts, *http);
  for (const Case& c : cases) {
    EXPECT_EQ(engine.GoogleTranslate(FromUtf8(c.text)), FromUtf8("译文")) << c.text;
    const auto seen = server.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, std::string("/translate_a/single?client=t") + c.direction + kQueryTail +
                               ExpectedToken(c.text))
        << c.text;
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.body, c.body) << c.text;
  }
  EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST(IcibaTranslate, SendsTheRequestAndParsesTheAnswer) {
  struct Case {
    const char* text;
    const char* body;
  } cases[] = {
      {"hello", "w=hello"},
      {"你好", "w=%E4%BD%A0%E5%A5%BD"},
      {"AT&T 1+1=2 100%", "w=AT%26T+1%2B1%3D2+100%25"},
      {"", "w="},
  };
  LoopbackServer server([](const auto&) {
    return Answer{200, "application/json", "{\"status\":1,\"content\":{\"out\":\"结果<br/>\"}}"};
  });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  IcibaEngine engine(AllAt(Loopback(server)), *scripts, *http, testing::SharedCrypto());
  for (const Case& c : cases) {
    EXPECT_EQ(engine.IcibaTranslate(FromUtf8(c.text)), FromUtf8("结果")) << c.text;
    const auto seen = server.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/ajax.php?a=fy");
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.body, c.body) << c.text;
  }
}

TEST(Engines, FailuresGiveEmpty) {
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const Endpoint closed{"http", "127.0.0.1", testing::ClosedPort()};
  EXPECT_EQ(GoogleEngine(AllAt(closed), *scripts, *http).GoogleTranslate("hello"), "");
  EXPECT_EQ(
      IcibaEngine(AllAt(closed), *scripts, *http, testing::SharedCrypto()).IcibaTranslate("hello"),
      "");

  LoopbackServer limited([](const auto&) {
    return Answer{429, "text/html", "<html><body>unusual traffic</body></html>"};
  });
  EXPECT_EQ(GoogleEngine(AllAt(Loopback(limited)), *scripts, *http).GoogleTranslate("hello"), "");
  EXPECT_EQ(IcibaEngine(AllAt(Loopback(limited)), *scripts, *http, testing::SharedCrypto())
                .IcibaTranslate("hello"),
            "");

  // Without a script engine the requests still go out; the result is empty.
  auto none = testing::MissingScriptEngine();
  limited.ForgetRequests();
  EXPECT_EQ(GoogleEngine(AllAt(Loopback(limited)), *none, *http).GoogleTranslate("hello"), "");
  EXPECT_EQ(limited.requests().at(0).target,
            std::string("/translate_a/single?client=t&sl=auto&tl=zh-CN&hl=zh-CN") + kQueryTail);
}

}  // namespace
}  // namespace talvo
