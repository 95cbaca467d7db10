// The services' later doors end to end: the platform's real HTTP component, script engine
// and cryptography against a loopback service that serves every door, with signs and
// encrypted answers made independently by the openssl command line.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/iciba_fixtures.h"
#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/services.h"
#include "translate/engines.h"
#include "translate/iciba_signed.h"
#include "translate/percent.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::FormField;
using testing::LoopbackServer;
using testing::SeenRequest;

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

TEST(Crypto, PublishedVectors) {
  auto crypto = testing::RealCrypto();
  // RFC 1321.
  const std::pair<const char*, const char*> md5[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [data, digest] : md5)
    EXPECT_EQ(LowerHex(crypto->Md5(data).value()), digest) << data;
  // FIPS-197 appendix C.1: one block, no padding.
  const std::string key = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = Unhex("00112233445566778899aabbccddeeff");
  const std::string sealed = Unhex("69c4e0d86a7b0430d8cdb78070b4c55a");
  EXPECT_EQ(crypto->Aes128Ecb(true, key, plain, false), sealed);
  EXPECT_EQ(crypto->Aes128Ecb(false, key, sealed, false), plain);
  // With padding a whole block is added to whole blocks, and taken off again.
  const auto padded = crypto->Aes128Ecb(true, key, plain, true);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->size(), 32u);
  EXPECT_EQ(padded->substr(0, 16), sealed);
  EXPECT_EQ(crypto->Aes128Ecb(false, key, *padded, true), plain);
  EXPECT_FALSE(crypto->Aes128Ecb(true, "short key", plain, false));
  EXPECT_FALSE(crypto->Aes128Ecb(false, key, sealed, true));  // its last byte is no padding
  // RFC 4648.
  const std::pair<const char*, const char*> base64[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [data, text] : base64) {
    EXPECT_EQ(crypto->Base64Encode(data), text) << data;
    EXPECT_EQ(crypto->Base64Decode(text), data) << text;
  }
  for (const char* bad : {"Zg=", "Zm9v\n", "Zm9v Yg==", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg=="})
    EXPECT_FALSE(crypto->Base64Decode(bad)) << bad;
}

TEST(Crypto, IcibaSignsAndAnswersAsTheServiceMakesThem) {
  auto crypto = testing::RealCrypto();
  EXPECT_EQ(UrlEncode(IcibaSign(*crypto, "ratel").value()),
            "C0W0FqJdhxUeFmgdJ162GdRriqVIAJSQ%2BxmfU0q7dIE%3D");
  EXPECT_EQ(LowerHex(crypto->Md5("6key_web_new_fanyi6dVjYLFyzfkFkkratel").value()).substr(0, 16),
            "679eddc40bc55be3");
  for (const auto& c : fixtures::kIcibaSigns)
    EXPECT_EQ(IcibaSign(*crypto, c.trimmed), c.sign) << c.trimmed;
  for (const auto& c : fixtures::kIcibaSealed)
    EXPECT_EQ(IcibaDecrypt(*crypto, c.sealed), c.plain) << c.name;
  EXPECT_FALSE(IcibaDecrypt(*crypto, fixtures::kIcibaBadPadding));
  EXPECT_FALSE(IcibaDecrypt(*crypto, "not Base64 at all!"));
  EXPECT_FALSE(IcibaDecrypt(*crypto, ""));
  EXPECT_FALSE(IcibaDecrypt(*crypto, "Zm9vYmFy"));  // six bytes: no whole block
  EXPECT_FALSE(IcibaDecrypt(*crypto, std::string(kIcibaContentMaxBytes + 4, 'A')));
}

std::string Envelope(const std::string& sealed) {
  return "{\"status\":1,\"content\":\"" + sealed + "\"}";
}

// Every door of both services at one loopback address. The old doors answer as `closed`
// says; the current ones answer, iciba's only to a right sign.
struct AllDoors {
  std::atomic<int> closedKind{1};  // 0: open, 1: 403 page, 2: 200 HTML captcha
  std::string icibaContent = fixtures::kIcibaSealed[0].sealed;

  Answer Closed() const {
    if (closedKind == 1)
      return {403, "text/html", "<html><body>Sorry... unusual traffic</body></html>"};
    return {200, "text/html", "<html><body><form id=\"captcha-form\"></form></body></html>"};
  }

  Answer Serve(const SeenRequest& r) const {
    const std::string& t = r.target;
    if (t.rfind("/translate_a/single?client=t&", 0) == 0)
      return closedKind ? Closed() : Answer{200, "application/json", R"([[["旧门"]]])"};
    if (t.rfind("/ajax.php?a=fy", 0) == 0)
      return closedKind ? Closed()
                        : Answer{200, "application/json", R"({"content":{"out":"旧门"}})"};
    if (t.rfind("/translate_a/single?client=dict-chrome-ex&", 0) == 0)
      return {200, "application/json; charset=utf-8",
              R"([[["谷歌:)" + FormField(t, "q") + R"("]],null,"en"])"};
    if (t.rfind("/index.php?c=trans&m=fy&client=6&auth_user=key_web_new_fanyi&sign=", 0) == 0) {
      const std::string text = FormField(r.body, "q");
      for (const auto& c : fixtures::kIcibaSigns)
        if (text == c.trimmed && FormField(t, "sign") == c.sign &&
            FormField(r.body, "from") == "auto" && FormField(r.body, "to") == "auto")
          return {200, "application/json", Envelope(icibaContent)};
      return {413, "text/html", "Your access is prohibited."};
    }
    return {404, "text/html", "<html>no such door</html>"};
  }
};

TEST(LaterDoors, BothEnginesTranslateWhenTheOldDoorsAreClosed) {
  AllDoors doors;
  LoopbackServer server([&](const SeenRequest& r) { return doors.Serve(r); });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const ServiceHosts hosts = AllAt({"http", "127.0.0.1", server.port()});
  const struct {
    const char* text;     // UTF-8, as copied
    const char* trimmed;  // what iciba's door signs
  } cases[] = {
      {"AT&T 1+1=2 100%", "AT&T 1+1=2 100%"},
      {"你好", "你好"},
      {"  padded  ", "padded"},
      {"\u3000中文\u3000", "中文"},
      {"\u00a0한국어 😀\u00a0", "한국어 😀"},  // every script, on every system
      {"a b", "a b"},
  };
  for (const int kind : {1, 2}) {
    doors.closedKind = kind;
    GoogleEngine google(hosts, *scripts, *http);
    IcibaEngine iciba(hosts, *scripts, *http, testing::SharedCrypto());
    for (const auto& c : cases) {
      server.ForgetRequests();
      EXPECT_EQ(google.GoogleTranslate(FromUtf8(c.text)), FromUtf8("谷歌:") + FromUtf8(c.text))
          << c.text;
      EXPECT_EQ(iciba.IcibaTranslate(FromUtf8(c.text)), FromUtf8("你好，世界")) << c.text;
      const auto seen = server.requests();
      // Only the first call of each engine knocks at the old door and at the doors before the
      // one that answers (Google's at, iciba's fy/batch, which this service does not serve).
      const bool first = &c == &cases[0];
      ASSERT_EQ(seen.size(), first ? 6u : 2u) << c.text;
      const SeenRequest& signedDoor = seen.back();
      EXPECT_EQ(signedDoor.method, "POST");
      EXPECT_EQ(signedDoor.contentType, "application/x-www-form-urlencoded");
      EXPECT_EQ(signedDoor.header("Origin"), "https://www.iciba.com");
      EXPECT_EQ(signedDoor.header("Referer"), "https://www.iciba.com/fy");
      EXPECT_EQ(FormField(signedDoor.body, "q"), c.trimmed);
      const SeenRequest& googleDoor = seen[first ? 2 : 0];
      EXPECT_EQ(googleDoor.method, "GET");
      EXPECT_EQ(FormField(googleDoor.target, "q"), c.text);
    }
  }
}

TEST(LaterDoors, AWrongSignOrABadContentIsRefused) {
  AllDoors doors;
  LoopbackServer server([&](const SeenRequest& r) { return doors.Serve(r); });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const ServiceHosts hosts = AllAt({"http", "127.0.0.1", server.port()});
  // A text the service has no sign for answers 413.
  EXPECT_EQ(IcibaEngine(hosts, *scripts, *http, testing::SharedCrypto()).IcibaTranslate("other"),
            "");
  EXPECT_EQ(server.requests().back().target.find("/index.php"), 0u);
  // Decrypted contents that are no translation: code shapes, no "out", bad padding, not
  // Base64, too large.
  std::vector<std::string> contents = {fixtures::kIcibaBadPadding, "@@@@not-base64@@@@",
                                       std::string(kIcibaContentMaxBytes + 4, 'A')};
  for (const auto& c : fixtures::kIcibaSealed)
    if (std::string(c.name) != "sentence" && std::string(c.name) != "chinese to english")
      contents.push_back(c.sealed);
  for (const std::string& content : contents) {
    doors.icibaContent = content;
    EXPECT_EQ(IcibaEngine(hosts, *scripts, *http, testing::SharedCrypto()).IcibaTranslate("ratel"),
              "")
        << content.substr(0, 40);
  }
}

TEST(LaterDoors, WhenTheOldDoorsAnswerTheRequestsAreTodays) {
  AllDoors doors;
  doors.closedKind = 0;
  LoopbackServer server([&](const SeenRequest& r) { return doors.Serve(r); });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const ServiceHosts hosts = AllAt({"http", "127.0.0.1", server.port()});
  GoogleEngine google(hosts, *scripts, *http);
  IcibaEngine iciba(hosts, *scripts, *http, testing::SharedCrypto());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(google.GoogleTranslate("hello"), FromUtf8("旧门"));
    EXPECT_EQ(iciba.IcibaTranslate("hello"), FromUtf8("旧门"));
  }
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 4u);
  for (const SeenRequest& r : seen) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("Origin"), "");
    EXPECT_EQ(r.header("Referer"), "");
  }
  EXPECT_EQ(seen[0].body, "q=hello");
  EXPECT_EQ(seen[1].target, "/ajax.php?a=fy");
  EXPECT_EQ(seen[1].body, "w=hello");
}

TEST(Parsers, TheSignedDoorsEnvelopeAndContent) {
  auto engine = testing::RealScriptEngine();
  const std::pair<const char*, const char*> envelopes[] = {
      {R"({"status":1,"content":"QUJD"})", "QUJD"},
      {R"({"status":0,"content":"QUJD"})", ""},
      {R"({"status":1})", ""},
      {R"({"status":1,"content":5})", ""},
      {R"(null)", ""},
      {R"({"status":1,"content":"QU"+"JD"})", ""},
      {"Your access is prohibited.", ""},
  };
  for (const auto& [answer, content] : envelopes)
    EXPECT_EQ(RunScript(*engine, IcibaSignedScript, "Envelope", answer), content) << answer;
  const std::pair<const char*, const char*> contents[] = {
      {R"({"from":"en","to":"zh","out":"你好<br/>","vendor":"ciba","err_no":0})", "你好"},
      {R"({"out":"a<br/>b<br/>"})", "ab<br/>"},
      {R"({"out":""})", ""},
      {R"({"out":3})", ""},
      {R"({"err_no":1})", ""},
      {R"((function(){return {"out":"x"};})())", ""},
  };
  for (const auto& [json, out] : contents)
    EXPECT_EQ(RunScript(*engine, IcibaSignedScript, "Parser", FromUtf8(json)), FromUtf8(out))
        << json;
}

}  // namespace
}  // namespace talvo
