// The doors that take a text line by line, end to end: the platform's real HTTP component
// and cryptography against a loopback service written from what the real services expect.
#include <gtest/gtest.h>

#include <string>

#include "support/line_doors_fake.h"
#include "support/services.h"
#include "translate/engines.h"
#include "translate/line_doors.h"

namespace talvo {
namespace {

using testing::LineDoorsFake;
using testing::LoopbackServer;
using testing::SeenRequest;

struct Service {
  LineDoorsFake fake;
  LoopbackServer server{[this](const SeenRequest& r) { return fake.Serve(r); }};
  std::unique_ptr<ScriptEngine> scripts = testing::RealScriptEngine();
  std::unique_ptr<HttpClient> http = testing::RealHttpClient();
  ServiceHosts hosts() const { return AllAt({"http", "127.0.0.1", server.port()}); }

  // The doors this call knocked at, by the start of their targets.
  std::vector<std::string> Doors() const {
    std::vector<std::string> doors;
    for (const SeenRequest& r : server.requests()) doors.push_back(r.target.substr(0, 22));
    return doors;
  }
};

// "Hello world", a blank line, a line that needs escaping, non-ASCII of every plane.
const char kLines[] = "Hello world\n\nPress <A> & don't\n你好 😀\r\nlast";
const char kTranslated[] = "译:Hello world\r\n\r\n译:Press <A> & don't\r\n译:你好 😀\r\n译:last";

TEST(LineDoors, GoogleThroughBatchexecute) {
  for (const bool chunked : {true, false}) {
    Service s;
    s.fake.chunked = chunked;
    GoogleEngine google(s.hosts(), *s.scripts, *s.http);
    EXPECT_EQ(google.GoogleTranslate(FromUtf8(kLines)), FromUtf8(kTranslated)) << chunked;
    const auto seen = s.server.requests();
    ASSERT_EQ(seen.size(), 4u);  // the three doors before it refused, then this one
    const SeenRequest& rpc = seen[3];
    EXPECT_EQ(rpc.method, "POST");
    EXPECT_EQ(rpc.target, "/_/TranslateWebserverUi/data/batchexecute?rpcids=MkEWBc&rt=c");
    EXPECT_EQ(rpc.contentType, "application/x-www-form-urlencoded;charset=UTF-8");
    EXPECT_EQ(rpc.header("Referer"), "https://translate.google.com/");
    EXPECT_NE(rpc.header("User-Agent").find("Chrome/"), std::string::npos);
    EXPECT_EQ(rpc.header("Cookie"), "");
    // The door is remembered: the next call goes there alone.
    s.server.ForgetRequests();
    EXPECT_EQ(google.GoogleTranslate(FromUtf8("你好")), FromUtf8("译:你好"));
    EXPECT_EQ(s.server.requests().size(), 1u);
  }
}

TEST(LineDoors, RefusedCallsAreAskedOnceMoreOnTheSameDoor) {
  Service s;
  s.fake.pagesOpen = false;
  s.fake.refuseCallsTimes = 1;  // the second ask is answered
  GoogleEngine google(s.hosts(), *s.scripts, *s.http);
  EXPECT_EQ(google.GoogleTranslate(FromUtf8(kLines)), FromUtf8(kTranslated));
  EXPECT_EQ(s.Doors(), (std::vector<std::string>{"/translate_a/single?cl", "/translate_a/single?cl",
                                                 "/translate_a/single?cl", "/_/TranslateWebserverU",
                                                 "/_/TranslateWebserverU"}));
  // Refused twice: the door gives up and the next one (webapp, refused here) is asked.
  s.server.ForgetRequests();
  s.fake.refuseCallsTimes = 2;
  EXPECT_EQ(google.GoogleTranslate(FromUtf8("one\ntwo")), "");
  // The remembered one twice, then t, at, dict-chrome-ex, clients5, translateHtml, webapp.
  EXPECT_EQ(s.Doors().size(), 2u + 6);
}

TEST(LineDoors, GoogleThroughTranslateHtml) {
  Service s;
  s.fake.googleRpcOpen = false;
  GoogleEngine google(s.hosts(), *s.scripts, *s.http);
  EXPECT_EQ(google.GoogleTranslate(FromUtf8(kLines)), FromUtf8(kTranslated));
  const SeenRequest pages = s.server.requests().back();
  EXPECT_EQ(pages.target, "/v1/translateHtml");
  EXPECT_EQ(pages.contentType, "application/json+protobuf");
  EXPECT_EQ(pages.header("Cookie"), "");
}

TEST(LineDoors, IcibaThroughTheBatchDoor) {
  for (const auto& [timestamp, signature] : testing::IcibaBatchSignatures()) {
    Service s;
    EngineOptions options;
    options.nowMs = [t = timestamp] { return t; };
    IcibaEngine iciba(s.hosts(), *s.scripts, *s.http, testing::SharedCrypto(), options);
    EXPECT_EQ(iciba.IcibaTranslate(FromUtf8(kLines)), FromUtf8(kTranslated)) << timestamp;
    const SeenRequest batch = s.server.requests().at(1);
    EXPECT_EQ(batch.target, "/dictionary/fy/batch?client=6&key=1000006&timestamp=" +
                                std::to_string(timestamp) + "&signature=" + signature);
    EXPECT_EQ(batch.header("Origin"), "https://www.iciba.com");
    EXPECT_EQ(batch.header("Referer"), "https://www.iciba.com/");
    EXPECT_NE(batch.header("User-Agent").find("Chrome/"), std::string::npos);
  }
  // A time the fake has no signature for stands for a wrong one: refused, on to the next door.
  Service s;
  EngineOptions options;
  options.nowMs = [] { return 1700000000001LL; };
  IcibaEngine iciba(s.hosts(), *s.scripts, *s.http, testing::SharedCrypto(), options);
  EXPECT_EQ(iciba.IcibaTranslate("hello"), "");
  EXPECT_EQ(s.server.requests().size(), 3u);
}

// The signatures captured from iciba's own page (the sheet's test vector, 2026-08-12) come out
// of the platform's MD5 as they were captured: the signature does not depend on the text.
TEST(LineDoors, TheBatchSignatureMatchesTheCapturedVectors) {
  const struct {
    long long timestamp;
    const char* signature;
  } captured[] = {{1700000000000, "3cb848ce2bcabc98f551cb2303d6d241"},
                  {1786521741958, "2bf8daa41af4dd5a0075d9d27300cf08"}};
  for (const auto& c : captured)
    EXPECT_EQ(IcibaBatchSignature(testing::SharedCrypto(), c.timestamp), c.signature)
        << c.timestamp;
}

TEST(LineDoors, RefusalsMoveOnToTheNextDoor) {
  const struct {
    const char* name;
    int status;
  } cases[] = {{"HTTP 429", 429}, {"HTTP 502", 502}, {"HTTP 400", 400}};
  for (const auto& c : cases) {
    Service s;
    s.fake.status = c.status;
    GoogleEngine google(s.hosts(), *s.scripts, *s.http);
    EXPECT_EQ(google.GoogleTranslate("hello"), "") << c.name;
    EXPECT_EQ(s.server.requests().size(), 7u) << c.name;
  }
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

// A page copied from a PDF: 80 lines, about 4 700 characters, blank lines among them.
struct Page {
  std::string text, translated;
  Page() {
    for (int i = 1; i <= 80; ++i) {
      std::string line = "Line " + std::to_string(i) + " of the page, which goes on";
      line.resize(57, '.');
      if (i > 1) text += "\n", translated += "\r\n";
      if (i % 10 == 0) continue;  // a blank line between paragraphs
      text += line;
      translated += "译:" + line;
    }
  }
};

TEST(LineDoors, ALongCopyGoesInSeveralRequestsOfEachDoorAndComesBackWholeInOrder) {
  const Page page;
  const struct {
    const char* door;
    bool rpc, pages;
    std::size_t requests;
  } google[] = {{"batchexecute", true, false, 2}, {"translateHtml", false, true, 2}};
  for (const auto& c : google) {
    Service s;
    s.fake.googleRpcOpen = c.rpc;
    s.fake.pagesOpen = c.pages;
    GoogleEngine engine(s.hosts(), *s.scripts, *s.http);
    EXPECT_EQ(ToUtf8(engine.GoogleTranslate(FromUtf8(page.text))), page.translated) << c.door;
    std::size_t requests = 0;
    for (const SeenRequest& r : s.server.requests())
      requests += r.target.find(c.rpc ? "batchexecute" : "translateHtml") != std::string::npos;
    EXPECT_EQ(requests, c.requests) << c.door;  // 72 units, at most 50 a request
  }
  Service s;
  s.fake.signAnyTime = true;
  IcibaEngine iciba(s.hosts(), *s.scripts, *s.http, testing::SharedCrypto());
  EXPECT_EQ(ToUtf8(iciba.IcibaTranslate(FromUtf8(page.text))), page.translated);
  std::size_t batches = 0;
  for (const SeenRequest& r : s.server.requests()) {
    if (r.target.find("fy/batch") == std::string::npos) continue;
    ++batches;
    EXPECT_LT(r.body.size(), 3500u);  // well under the 4 000 characters of iciba's own page
  }
  EXPECT_EQ(batches, 2u);
}

TEST(LineDoors, AMissingPieceFailsTheDoorAsAWhole) {
  const Page page;
  LineDoorsFake fake;
  fake.signAnyTime = true;
  std::atomic<int> batches{0};
  LoopbackServer server([&](const SeenRequest& r) -> testing::Answer {
    if (r.target.find("fy/batch") != std::string::npos && ++batches == 2)
      return {502, "text/html", "<html>Bad gateway</html>"};
    return fake.Serve(r);
  });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  std::vector<std::string> trace;
  EngineOptions options;
  options.trace = [&](const DoorAttempt& a) {
    trace.push_back(std::string(a.door) + " " + std::to_string(a.status) + " " +
                    std::to_string(a.request) + "/" + std::to_string(a.requests));
  };
  IcibaEngine iciba(AllAt({"http", "127.0.0.1", server.port()}), *scripts, *http,
                    testing::SharedCrypto(), options);
  EXPECT_EQ(iciba.IcibaTranslate(FromUtf8(page.text)), "");
  // The batch door's second request failed: no half result, on to the signed door, whose
  // first request the fake refuses.
  EXPECT_EQ(trace, (std::vector<std::string>{"ajax 403 1/1", "batch 200 1/2", "batch 502 2/2",
                                             "signed 403 1/2"}));
}

}  // namespace
}  // namespace talvo
