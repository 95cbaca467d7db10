// The doors that take a text line by line and answer in JSON: their requests, the framing
// and records of batchexecute (real captures), the HTML of translateHtml, iciba's batch
// answers, and what each refuses.
#include "translate/line_doors.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixtures/google_rpc_captures.h"
#include "support/fake_services.h"
#include "support/service_doors.h"
#include "translate/google_rpc.h"
#include "translate/html_text.h"

namespace talvo {
namespace {

using nlohmann::json;

const Endpoint kHost{"https", "example.test", 0};

TEST(Lines, SplitAndJoin) {
  const Lines lines = SplitLines("one\r\n\n  \ntwo\n");
  EXPECT_EQ(lines.all, (std::vector<std::string>{"one", "", "  ", "two", ""}));
  EXPECT_EQ(lines.sent, (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(JoinTranslatedLines(lines, {"一", "二"}), "一\r\n\r\n\r\n二\r\n");
  EXPECT_FALSE(JoinTranslatedLines(lines, {"一"}));
  EXPECT_FALSE(JoinTranslatedLines(lines, {"一", ""}));
  EXPECT_TRUE(SplitLines(" \t").sent.empty());
}

TEST(GoogleRpc, RealCapturesAndTheirFraming) {
  const struct {
    const char* name;
    std::string_view answer;
    std::string_view translation;
  } cases[] = {
      {"2020-21 line-broken JSON", fixtures::kRpcHelloThere, "Hello there"},
      {"Russian, 2021", fixtures::kRpcRussian, fixtures::kRpcRussianText},
      {"July 2025", fixtures::kRpcJuly2025, fixtures::kRpcJuly2025Text},
      {"2025 layout, rt=c", fixtures::kRpcHelloChunked, "Hello"},
      {"2025 layout, no rt", fixtures::kRpcHelloPlain, "Hello"},
  };
  for (const auto& c : cases) {
    const RpcAnswer answer = ReadRpcAnswer(c.answer);
    EXPECT_TRUE(answer.readable) << c.name;
    ASSERT_EQ(answer.calls.count("generic"), 1u) << c.name;
    EXPECT_EQ(answer.calls.at("generic"), c.translation) << c.name;
  }
  const RpcAnswer two = ReadRpcAnswer(fixtures::kRpcTwoLinesOutOfOrder);
  EXPECT_EQ(two.calls, (std::map<std::string, std::string>{{"1", "你好世界"}, {"2", "第二行"}}));
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string s(text);
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST(GoogleRpc, WhatIsRefused) {
  const std::string hello(fixtures::kRpcHelloThere);
  const struct {
    const char* name;
    std::string answer;
  } refused[] = {
      {"an er record (400)", std::string(fixtures::kRpcError400)},
      {"length in bytes, not UTF-16 units", Replaced(hello, "525", "555")},
      {"a length running past the end", Replaced(hello, "\n26\n", "\n99\n")},
      {"a length that cuts the JSON", Replaced(hello, "525", "400")},
      {"truncated", hello.substr(0, 300)},
      {"no guard", hello.substr(6)},
      {"a guard only", ")]}'\n\n"},
      {"an HTML page", "<!doctype html><html>captcha</html>"},
      {"deep nesting", ")]}'\n\n" + std::string(5000, '[') + std::string(5000, ']')},
      {"a huge length", ")]}'\n\n99999999999999999999\n[]"},
      {"a chunk that is no array", ")]}'\n\n4\n{}\n\n"},
      {"a body past the size bound", ")]}'\n\n[\"" + std::string(2 << 20, 'x') + "\"]"},
  };
  for (const auto& r : refused) EXPECT_FALSE(ReadRpcAnswer(r.answer).readable) << r.name;

  // One call refused inside a good answer, the other answered.
  const std::string partly =
      ")]}'\n\n[[\"wrb.fr\",\"MkEWBc\",null,null,null,[13],\"2\"],"
      "[\"wrb.fr\",\"MkEWBc\",\"[null,[[[null,null,null,null,null,[[\\\"A\\\"]]]]]]\",null,null,"
      "null,\"1\"],[\"wrb.fr\",\"MkEWBc\",\"not json\",null,null,null,\"3\"]]";
  const RpcAnswer answer = ReadRpcAnswer(partly);
  EXPECT_TRUE(answer.readable);
  EXPECT_EQ(answer.calls, (std::map<std::string, std::string>{{"1", "A"}, {"2", ""}, {"3", ""}}));
}

// A payload whose sentence parts are `parts` (a JSON array).
std::string Payload(const std::string& parts) {
  return "[null,[[[\"whole\",null,null,null,null," + parts + "]]]]";
}

TEST(GoogleRpc, SentencesAreJoinedAsTheirScriptWrites) {
  const struct {
    const char* parts;
    const char* joined;
  } cases[] = {
      // Marked parts (2021, 2023 layouts): a space only where the source had one.
      {R"([["Hello.",["Hi."]],["World.",["W."],true]])", "Hello. World."},
      {R"([["a",null,null],["b",null,null],["c",null,true]])", "ab c"},
      // No marks at all (2025 layout): a space between sentences of spaced scripts.
      {R"([["Hello.",null,null,null],["World.",null,null,null]])", "Hello. World."},
      {R"([["Hello. ",null,null],["World.",null,null]])", "Hello. World."},
      // Never between CJK neighbours; Korean keeps its spaces.
      {R"([["你好。",null,null],["世界。",null,true]])", "你好。世界。"},
      {R"([["連線遺失。"],["重試。"]])", "連線遺失。重試。"},
      {R"([["안녕.",null,null],["세계.",null,true]])", "안녕. 세계."},
      {R"([["OK",null,null],["。",null,true]])", "OK。"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadRpcPayload(Payload(c.parts)), c.joined) << c.parts;
  // Without parts, the whole string.
  EXPECT_EQ(ReadRpcPayload(Payload("null")), "whole");
  // A part that is not text refuses the payload.
  EXPECT_EQ(ReadRpcPayload(Payload(R"([["a"],[1]])")), "");
}

TEST(GoogleRpc, OneCallPerLineInOneEnvelope) {
  RpcLines rpc(SplitLines("Hello world\n\nsecond line"));
  const auto request = rpc.Request(kHost, GooglePairFor(false));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url,
            "https://example.test/_/TranslateWebserverUi/data/batchexecute?rpcids=MkEWBc&rt=c");
  EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded;charset=UTF-8");
  // The sheet's example of two calls, word for word.
  EXPECT_EQ(testing::FormField("?" + request->body, "f.req"),
            R"([[["MkEWBc","[[\"Hello world\",\"auto\",\"zh-CN\",1],[]]",null,"1"],)"
            R"(["MkEWBc","[[\"second line\",\"auto\",\"zh-CN\",1],[]]",null,"2"]]])");
  EXPECT_EQ(rpc.Read(std::string(fixtures::kRpcTwoLinesOutOfOrder)), "你好世界\r\n\r\n第二行");

  // Quotes, backslashes and non-ASCII survive two rounds of JSON; only ASCII is sent.
  RpcLines tricky(SplitLines("say \"hi\\\" 你好"));
  const auto second = tricky.Request(kHost, GooglePairFor(true));
  const std::string freq = testing::FormField("?" + second->body, "f.req");
  const json inner = json::parse(json::parse(freq)[0][0][1].get<std::string>());
  EXPECT_EQ(inner, json::parse(R"([["say \"hi\\\" 你好","zh-CN","en",1],[]])"));
  for (const char c : second->body) EXPECT_LT(static_cast<unsigned char>(c), 0x80);

  EXPECT_FALSE(RpcLines(SplitLines(" \n\t")).Request(kHost, GooglePairFor(false)));
  std::string many;
  for (int i = 0; i < 51; ++i) many += "line\n";
  EXPECT_FALSE(RpcLines(SplitLines(many)).Request(kHost, GooglePairFor(false)));
}

std::string Record(const std::string& tag, const std::string& translation) {
  const json payload = json::parse(Payload("[[\"" + translation + "\"]]"));
  return json::array({"wrb.fr", "MkEWBc", payload.dump(), nullptr, nullptr, nullptr, tag}).dump();
}

std::string Refusal(const std::string& tag) {
  return R"(["wrb.fr","MkEWBc",null,null,null,[13],")" + tag + "\"]";
}

TEST(GoogleRpc, RefusedCallsAreAskedOnceMoreTogether) {
  RpcLines rpc(SplitLines("a\nb\nc"));
  ASSERT_TRUE(rpc.Request(kHost, GooglePairFor(false)));
  EXPECT_FALSE(rpc.AskAgain(kHost, GooglePairFor(false)));  // nothing read yet
  EXPECT_EQ(
      rpc.Read(")]}'\n\n[" + Refusal("3") + "," + Record("2", "B") + "," + Refusal("1") + "]"), "");
  const auto again = rpc.AskAgain(kHost, GooglePairFor(false));
  ASSERT_TRUE(again);
  const json calls = json::parse(testing::FormField("?" + again->body, "f.req"))[0];
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][3], "1");
  EXPECT_EQ(calls[1][3], "3");
  EXPECT_EQ(rpc.Read(")]}'\n\n[" + Record("3", "C") + "," + Record("1", "A") + "]"), "A\r\nB\r\nC");

  // Refused twice: the door refuses, and asks no third time.
  RpcLines twice(SplitLines("a\nb"));
  twice.Request(kHost, GooglePairFor(false));
  EXPECT_EQ(twice.Read(")]}'\n\n[" + Record("1", "A") + "," + Refusal("2") + "]"), "");
  ASSERT_TRUE(twice.AskAgain(kHost, GooglePairFor(false)));
  EXPECT_EQ(twice.Read(")]}'\n\n[" + Refusal("2") + "]"), "");
  EXPECT_FALSE(twice.AskAgain(kHost, GooglePairFor(false)));

  // An answer that cannot be read at all is no reason to ask again.
  RpcLines blocked(SplitLines("a"));
  blocked.Request(kHost, GooglePairFor(false));
  EXPECT_EQ(blocked.Read("<html>429</html>"), "");
  EXPECT_FALSE(blocked.AskAgain(kHost, GooglePairFor(false)));
}

TEST(HtmlText, EscapingAndEntities) {
  EXPECT_EQ(EscapeHtmlText("Press <A> & go"), "Press &lt;A&gt; &amp; go");
  const std::pair<const char*, const char*> decoded[] = {
      {"isn&#39;t &quot;plain&quot; &amp; simple", "isn't \"plain\" & simple"},
      {"&lt;b&gt;", "<b>"},
      {"&#x4F60;&#22909;", "你好"},
      {"&amp;lt;", "&lt;"},  // one level only
      {"AT&T &unknown; & &#xZZ; &#0; &#99999999; &", "AT&T &unknown; & &#xZZ; &#0; &#99999999; &"},
      {"&hellip;&nbsp;&mdash;", "…\u00a0—"},
      {"&#xD800;", "&#xD800;"},
  };
  for (const auto& [in, out] : decoded) EXPECT_EQ(DecodeHtmlEntities(in), out) << in;
}

TEST(PageTranslate, RequestAndAnswers) {
  const Lines lines = SplitLines("Press <A> & go\n\nsecond");
  const auto request = PageTranslateRequest(kHost, lines, GooglePairFor(false));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url, "https://example.test/v1/translateHtml");
  EXPECT_EQ(request->contentType, "application/json+protobuf");
  EXPECT_EQ(request->headers, (std::vector<std::pair<Text, Text>>{
                                  {"X-Goog-API-Key", "AIzaSyATBXajvzQLTDHEQbcpq0Ihe0vWDHmO520"}}));
  EXPECT_EQ(json::parse(request->body),
            json::parse(R"([[["Press &lt;A&gt; &amp; go","second"],"auto","zh-CN"],"wt_lib"])"));

  const std::pair<const char*, const char*> answers[] = {
      {R"([["按 &lt;A&gt; &amp; 走","第二"],["en","en"]])", "按 <A> & 走\r\n\r\n第二"},
      {R"([["It&#39;s","x"]])", "It's\r\n\r\nx"},  // no detected languages
      {R"([["one"],["en"]])", ""},                 // a line missing
      {R"([["one",2]])", ""},
      {R"([["one",""]])", ""},
      {R"({"error":{"code":403,"status":"PERMISSION_DENIED"}})", ""},
      {"<html>502</html>", ""},
      {R"([["one","two")", ""},
  };
  for (const auto& [answer, text] : answers)
    EXPECT_EQ(ReadPageTranslate(lines, answer), text) << answer;
}

TEST(IcibaBatch, RequestAndAnswers) {
  testing::FakeCrypto crypto;  // its digest: the first 16 bytes of what is signed
  const Lines lines = SplitLines("Hello world\nsecond line");
  const auto request = IcibaBatchRequest(kHost, lines, crypto, 1700000000000);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url,
            "https://example.test/dictionary/fy/batch?client=6&key=1000006&timestamp=1700000000000"
            "&signature=2f64696374696f6e6172792f66792f62");
  EXPECT_EQ(request->contentType, "application/json");
  EXPECT_EQ(json::parse(request->body),
            json::parse(R"({"from":"auto","to":"auto","textList":["Hello world","second line"]})"));
  const auto headers = request->headers;
  EXPECT_NE(std::find(headers.begin(), headers.end(),
                      std::pair<Text, Text>{"Origin", "https://www.iciba.com"}),
            headers.end());
  crypto.works = false;
  EXPECT_FALSE(IcibaBatchRequest(kHost, lines, crypto, 1700000000000));

  const std::pair<const char*, const char*> answers[] = {
      {R"({"code":1,"data":[{"out":"你好世界"},{"out":"第二行","from":"en"}]})",
       "你好世界\r\n第二行"},
      {R"({"code":"1","data":["你好世界","第二行"]})", "你好世界\r\n第二行"},
      {R"({"code":0,"msg":"bad sign","data":[]})", ""},
      {R"({"code":1,"data":[{"out":"你好世界"}]})", ""},
      {R"({"code":1,"data":[{"out":"一"},{"in":"二"}]})", ""},
      {R"({"code":1,"data":[{"out":"一"},{"out":2}]})", ""},
      {R"({"code":true,"data":[{"out":"一"},{"out":"二"}]})", ""},
      {R"({"code":1,"data":{"out":"一"}})", ""},
      {"<html>'<' is an invalid start of a value</html>", ""},
  };
  for (const auto& [answer, text] : answers)
    EXPECT_EQ(ReadIcibaBatch(lines, answer), text) << answer;
}

TEST(LineDoors, HostileAnswersAreRefusedCheaply) {
  const Lines lines = SplitLines("a");
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string huge = "[[\"" + std::string(3 << 20, 'x') + "\"]]";
  const std::string lying = ")]}'\n\n1000000\n[[\"wrb.fr\"]]\n";
  for (const std::string* answer : {&deep, &huge, &lying}) {
    EXPECT_EQ(ReadPageTranslate(lines, *answer), "");
    EXPECT_EQ(ReadIcibaBatch(lines, *answer), "");
    EXPECT_FALSE(ReadRpcAnswer(*answer).readable);
  }
}

}  // namespace
}  // namespace talvo
