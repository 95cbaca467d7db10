// The form POST against a fake service on the loopback interface, on the platform's real
// HTTP component: libcurl on Linux, Microsoft.XMLHTTP under Wine on Windows.
#include <gtest/gtest.h>

#include <thread>

#include "support/loopback_server.h"
#include "support/services.h"
#include "translate/script_host.h"

#ifndef _WIN32
#include "platform/linux/net/curl_http.h"
#endif

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

TEST(HttpRequest, SendsThePostAsItIs) {
  struct Case {
    const char* target;
    std::string body;
  } cases[] = {
      {"/translate_a/single?client=t&sl=auto&tk=1.2", "q=hello"},
      {"/ajax.php?a=fy", ""},
      {"/ajax.php?a=fy", "w=AT&T=1&x=%26"},
  };
  LoopbackServer server([](const auto&) { return Answer{200, "text/plain", "ok"}; });
  auto client = testing::RealHttpClient();
  for (const Case& c : cases) {
    EXPECT_EQ(HttpRequest(*client, server.url(c.target), c.body), "ok");
    ASSERT_FALSE(server.requests().empty());
    const auto seen = server.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, c.target);
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.body, c.body);
  }
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST(HttpRequest, ErrorStatusGivesTheBody) {
  const std::string page = "<html><body><h1>404 Not Found</h1></body></html>";
  LoopbackServer server([&](const auto&) { return Answer{404, "text/html", page}; });
  auto client = testing::RealHttpClient();
  EXPECT_EQ(HttpRequest(*client, server.url("/missing"), "q=x"), page);
}

TEST(HttpRequest, UnicodeAnswerIsConvertedToTheSystemText) {
  LoopbackServer server([](const auto&) {
    return Answer{200, "application/json; charset=utf-8", "{\"out\":\"你好，世界\"}"};
  });
  auto client = testing::RealHttpClient();
  EXPECT_EQ(HttpRequest(*client, server.url("/"), "w=hello"), FromUtf8("{\"out\":\"你好，世界\"}"));
}

TEST(HttpRequest, RefusedConnectionGivesEmpty) {
  auto client = testing::RealHttpClient();
  const std::string url = "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/x";
  EXPECT_EQ(HttpRequest(*client, url, "q=x"), "");
}

TEST(HttpRequest, MissingComponentGivesErrorAndSendsNothing) {
  LoopbackServer server([](const auto&) { return Answer{200, "text/plain", "ok"}; });
  auto client = testing::MissingHttpClient();
  EXPECT_EQ(HttpRequest(*client, server.url("/"), "q=x"), "error");
  EXPECT_TRUE(server.requests().empty());
  // The real component still works beside it.
  EXPECT_EQ(HttpRequest(*testing::RealHttpClient(), server.url("/"), "q=x"), "ok");
}

TEST(HttpRequest, EmptyAnswerGivesEmpty) {
  LoopbackServer server([](const auto&) { return Answer{200, "text/plain", ""}; });
  auto client = testing::RealHttpClient();
  EXPECT_EQ(HttpRequest(*client, server.url("/"), "q=x"), "");
}

#ifdef _WIN32
// XMLHTTP reads every answer as UTF-8; every character reaches the program's UTF-8 Text.
TEST(HttpRequest, EveryCharacterComesThrough) {
  LoopbackServer server([](const auto&) {
    return Answer{200, "text/plain; charset=utf-8", "a\u0E01 안녕 😀 Việt b"};
  });
  auto client = testing::RealHttpClient();
  EXPECT_EQ(HttpRequest(*client, server.url("/"), "q=x"), "a\u0E01 안녕 😀 Việt b");
}
#else
TEST(HttpRequest, DeclaredCharsetIsDecodedIntoUtf8) {
  struct Case {
    std::string contentType, body, expected;
  } cases[] = {
      {"text/plain; charset=GBK", "\xc4\xe3\xba\xc3", "你好"},
      {"text/html; charset=\"iso-8859-1\"", "caf\xe9", "café"},
      {"text/plain; charset=gbk",
       "a\xff"
       "b",
       "a?b"},  // not GBK: replaced
      {"text/plain", "plain", "plain"},
  };
  for (const Case& c : cases) {
    LoopbackServer server([&](const auto&) { return Answer{200, c.contentType, c.body}; });
    auto client = testing::RealHttpClient();
    EXPECT_EQ(HttpRequest(*client, server.url("/"), "q=x"), c.expected) << c.contentType;
  }
}
#endif

// Exchanges with one host reuse one connection (and its TLS session), one after the other
// and from threads of their own, as the engines' calls come.
TEST(HttpRequest, ExchangesWithOneHostShareAConnection) {
  testing::LoopbackServer server([](const testing::SeenRequest&) {
    return testing::Answer{200, "application/json", "[]"};
  });
  server.KeepConnections(true);
  auto http = testing::RealHttpClient();
  HttpExchange get;
  get.method = "GET";
  for (int i = 0; i < 5; ++i) {
    get.url = server.url("/translate_a/single?client=dict-chrome-ex&n=" + std::to_string(i));
    EXPECT_EQ(http->Exchange(get).status, 200) << i;
  }
  for (int i = 0; i < 3; ++i) {
    std::thread([&] { EXPECT_EQ(http->Exchange(get).status, 200); }).join();
  }
  EXPECT_EQ(server.requests().size(), 8u);
  EXPECT_EQ(server.Connections(), 1);
}

#ifndef _WIN32
// A warm connection is closed once it has been idle a while, with no further exchange to
// notice it: the idle program holds no connection for long.
TEST(HttpRequest, AnIdleConnectionIsClosed) {
  testing::LoopbackServer server([](const testing::SeenRequest&) {
    return testing::Answer{200, "application/json", "[]"};
  });
  server.KeepConnections(true);
  auto http = MakeCurlHttpClient(2000, 5000, kCurlLibraryFile, 300);
  HttpExchange get;
  get.method = "GET";
  get.url = server.url("/");
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(http->Exchange(get).status, 200);
    EXPECT_EQ(server.OpenConnections(), 1) << "kept between exchanges, " << i;
  }
  for (int waited = 0; waited < 5000 && server.OpenConnections() > 0; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.OpenConnections(), 0);
  // ...and the next exchange opens a new one.
  EXPECT_EQ(http->Exchange(get).status, 200);
  EXPECT_EQ(server.Connections(), 2);
}
#endif

}  // namespace
}  // namespace talvo
