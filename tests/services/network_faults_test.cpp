// Network faults against loopback services, through the real HTTP component and both
// engines: each exchange ends, quietly, with the empty Text (or the page of an error status).
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <thread>

#include "support/loopback_server.h"
#include "support/services.h"
#include "translate/engines.h"
#include "translate/script_host.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::Fault;
using testing::LoopbackServer;
using Clock = std::chrono::steady_clock;

struct FaultCase {
  const char* name;
  Fault fault;
  bool needsTimeout;  // ends only through the component's time-out
};

const FaultCase kFaults[] = {
    {"reset in the middle of the body", Fault::ResetMidBody, false},
    {"accepts and never answers", Fault::NeverAnswer, true},
    {"slow trickle", Fault::Trickle, true},
};

TEST(NetworkFaults, EveryExchangeEndsEmpty) {
  for (const FaultCase& c : kFaults) {
    LoopbackServer server([&](const auto&) { return Answer{200, "", "", c.fault}; });
    auto http = testing::ShortTimeoutHttpClient();
    auto scripts = testing::RealScriptEngine();
    const Endpoint loopback{"http", "127.0.0.1", server.port()};
    const auto start = Clock::now();
#ifdef _WIN32
    // XMLHTTP hands back what arrived before a reset; the parsers refuse it below. The form
    // POST of the old requests waits its full 30 s for a silent service: the engines' doors
    // below get shares of a shorter budget.
    if (!c.needsTimeout) HttpRequest(*http, server.url("/ajax.php?a=fy"), "w=x");
#else
    EXPECT_EQ(HttpRequest(*http, server.url("/ajax.php?a=fy"), "w=x"), "") << c.name;
#endif
    // Each engine call tries every door within one budget.
    EngineOptions options;
    options.budgetMs = 3000;
    EXPECT_EQ(GoogleEngine(AllAt(loopback), *scripts, *http, options).GoogleTranslate("hello"), "")
        << c.name;
    EXPECT_EQ(IcibaEngine(AllAt(loopback), *scripts, *http, testing::SharedCrypto(), options)
                  .IcibaTranslate("hello"),
              "")
        << c.name;
    // A no-hang check with room to spare, not a timing target: one exchange and two
    // budgets.
    const auto bound = std::chrono::milliseconds(2 * std::max(testing::kShortTimeoutMs, 2000) +
                                                 2 * (options.budgetMs + 2000));
    EXPECT_LT(Clock::now() - start, bound) << c.name;
  }
}

// Behind a closed old door the later doors never answer: the call still ends with its
// budget, on both platforms (the later doors' component takes a time-out on Windows too).
TEST(NetworkFaults, SilentLaterDoorsEndWithTheBudget) {
  LoopbackServer server([](const testing::SeenRequest& request) {
    const bool old = request.target.rfind("/translate_a/single?client=t&", 0) == 0 ||
                     request.target.rfind("/ajax.php", 0) == 0;
    if (old) return Answer{403, "text/html", "<html>Forbidden</html>"};
    return Answer{200, "", "", Fault::NeverAnswer};
  });
  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  EngineOptions options;
  options.budgetMs = 2000;
  const ServiceHosts hosts = AllAt({"http", "127.0.0.1", server.port()});
  for (const bool google : {true, false}) {
    const auto start = Clock::now();
    const Text result = google
                            ? GoogleEngine(hosts, *scripts, *http, options).GoogleTranslate("hello")
                            : IcibaEngine(hosts, *scripts, *http, testing::SharedCrypto(), options)
                                  .IcibaTranslate("hello");
    EXPECT_EQ(result, "");
    // Well under one default time-out (30 s) per door.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(options.budgetMs + 3000));
  }
  server.EndFaults();
}

// A host that accepts and never answers costs one door's share, not one a door: after its
// first door's share ran out, the call's later doors on that host are left out, and a door on
// another host answers well within the budget (on Windows the first door is XMLHTTP, given up
// at its deadline).
TEST(NetworkFaults, ASilentHostCostsOneShareAndADoorElsewhereStillAnswers) {
  LoopbackServer silent([](const testing::SeenRequest&) {
    return Answer{200, "", "", Fault::NeverAnswer};
  });
  LoopbackServer elsewhere([](const testing::SeenRequest& request) {
    if (request.target.rfind("/translate_a/t?client=dict-chrome-ex", 0) == 0)
      return Answer{200, "application/json", R"([["谷歌","en"]])"};
    return Answer{404, "text/html", "<html/>"};
  });
  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  EngineOptions options;
  options.doorMs = 1500;  // a door's share, short for the test
  std::vector<std::string> skipped;
  options.trace = [&](const DoorAttempt& a) {
    if (a.skipped) skipped.push_back(a.door + (": " + a.failure));
  };
  // Five doors on the silent host (the original, at, dict-chrome-ex, batchexecute,
  // translateHtml), clients5 elsewhere.
  const Endpoint hole{"http", "127.0.0.1", silent.port()};
  const ServiceHosts hosts{hole, hole, hole, {"http", "127.0.0.1", elsewhere.port()}};
  const auto start = Clock::now();
  EXPECT_EQ(GoogleEngine(hosts, *scripts, *http, options).GoogleTranslate("hello"),
            FromUtf8("谷歌"));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(1400));
  EXPECT_LT(took, std::chrono::milliseconds(2 * options.doorMs));
  EXPECT_EQ(silent.requests().size(), 1u);
  EXPECT_EQ(elsewhere.requests().size(), 1u);
  EXPECT_EQ(skipped,
            (std::vector<std::string>{"at: its host gave no answer in this call",
                                      "dict-chrome-ex: its host gave no answer in this call",
                                      "batchexecute: its host gave no answer in this call"}));
  silent.EndFaults();
}

// The form POST ends at its deadline even where the service holds the connection; a
// service that holds every connection costs a bounded number of waiting requests, and once
// it lets go the door works again.
TEST(NetworkFaults, FormPostsThatAreNeverAnsweredEndAtTheirDeadline) {
  bool silent = true;
  std::mutex mutex;
  LoopbackServer server([&](const auto&) {
    std::lock_guard lock(mutex);
    if (silent) return Answer{200, "", "", Fault::NeverAnswer};
    return Answer{200, "text/plain", "ok"};
  });
  auto http = testing::RealHttpClient();
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    const HttpAnswer answer = http->PostForm(server.url("/p"), "q=x", 500);
    EXPECT_NE(answer.outcome, HttpAnswer::Outcome::Answered) << i;
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3000)) << i;
  }
#ifdef _WIN32
  // Two requests still wait on the held connections: the third was not sent at all.
  EXPECT_EQ(server.requests().size(), 2u);
#endif
  // Another host (the other service) is not held up by them.
  LoopbackServer other([](const auto&) { return Answer{200, "text/plain", "other"}; });
  EXPECT_EQ(http->PostForm(other.url("/p"), "q=x", 2000).body, "other");
  {
    std::lock_guard lock(mutex);
    silent = false;
  }
  server.EndFaults();
  HttpAnswer answer;
  for (int tries = 0; tries < 50 && answer.outcome != HttpAnswer::Outcome::Answered; ++tries) {
    if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    answer = http->PostForm(server.url("/p"), "q=x", 2000);
  }
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "ok");
}

// A time-out of 0 or less is no time at all, never the HTTP library's default of 30 s or
// more: nothing is sent.
TEST(NetworkFaults, AnExchangeGivenNoTimeSendsNothing) {
  LoopbackServer server([](const auto&) { return Answer{200, "text/plain", "ok"}; });
  auto http = testing::RealHttpClient();
  HttpExchange get;
  get.method = "GET";
  get.url = server.url("/g");
  for (const int ms : {0, -1, -2000}) {
    const auto start = Clock::now();
    EXPECT_NE(http->PostForm(server.url("/p"), "q=x", ms).outcome, HttpAnswer::Outcome::Answered)
        << ms;
    get.timeoutMs = ms;
    EXPECT_NE(http->Exchange(get).outcome, HttpAnswer::Outcome::Answered) << ms;
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)) << ms;
  }
  EXPECT_TRUE(server.requests().empty());
}

// A caller that no longer wants the answer (a press a newer one replaced) stops waiting for a
// service that holds the request, long before its time-out.
TEST(NetworkFaults, AWaitEndsWhenTheAnswerIsNoLongerWanted) {
  LoopbackServer server([](const auto&) { return Answer{200, "", "", Fault::NeverAnswer}; });
  auto http = testing::RealHttpClient();
  const auto start = Clock::now();
  const auto wanted = [&] { return Clock::now() - start < std::chrono::milliseconds(200); };
  HttpExchange get;
  get.method = "GET";
  get.url = server.url("/g");
  get.timeoutMs = 20000;
  get.wanted = wanted;
  EXPECT_NE(http->PostFormWhileWanted(server.url("/p"), "q=x", 20000, wanted).outcome,
            HttpAnswer::Outcome::Answered);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(5000));
#ifndef _WIN32
  // (WinHTTP's synchronous exchanges wait out their own time-out.)
  const auto again = Clock::now();
  EXPECT_NE(http->Exchange(get).outcome, HttpAnswer::Outcome::Answered);
  EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(5000));
#endif
  server.EndFaults();
}

TEST(NetworkFaults, RefusedConnectionAndErrorPage) {
  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  const Endpoint closed{"http", "127.0.0.1", testing::ClosedPort()};
  EXPECT_EQ(GoogleEngine(AllAt(closed), *scripts, *http).GoogleTranslate("hello"), "");
  EXPECT_EQ(
      IcibaEngine(AllAt(closed), *scripts, *http, testing::SharedCrypto()).IcibaTranslate("hello"),
      "");
  const std::string page = "<html><body><h1>404 Not Found</h1></body></html>";
  LoopbackServer server([&](const auto&) { return Answer{404, "text/html", page}; });
  EXPECT_EQ(HttpRequest(*http, server.url("/missing"), "q=x"), page);
  EXPECT_EQ(GoogleEngine(AllAt({"http", "127.0.0.1", server.port()}), *scripts, *http)
                .GoogleTranslate("hello"),
            "");
}

// A redirect is the door's answer: the next door is tried and the redirect's target gets
// nothing of the text.
TEST(NetworkFaults, ARedirectIsAnAnswerNotAWayOn) {
  LoopbackServer elsewhere([](const auto&) {
    return Answer{200, "application/json", "[[[\"X\"]]]"};
  });
  LoopbackServer server([&](const testing::SeenRequest& r) {
    if (r.target.rfind("/translate_a/single?client=dict-chrome-ex", 0) == 0)
      return Answer{200, "application/json", R"([[["谷歌"]]])"};
    return Answer{307, "text/html", "", Fault::None, elsewhere.url(r.target)};
  });
  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  const Endpoint loopback{"http", "127.0.0.1", server.port()};
#ifndef _WIN32
  // (Windows' first door goes through XMLHTTP, which follows redirects and has no switch.)
  GoogleEngine google(AllAt(loopback), *scripts, *http);
  EXPECT_EQ(google.GoogleTranslate("secret words"), FromUtf8("谷歌"));
  EXPECT_EQ(server.requests().size(), 3u);  // the original door, at, dict-chrome-ex
  EXPECT_TRUE(elsewhere.requests().empty());
#endif
  // The later doors (WinHTTP on Windows) never follow.
  elsewhere.ForgetRequests();
  server.ForgetRequests();
  HttpExchange get;
  get.method = "GET";
  get.url = server.url("/translate_a/single?client=webapp&q=secret");
  const HttpAnswer answer = http->Exchange(get);
  EXPECT_EQ(answer.status, 307);
  EXPECT_TRUE(elsewhere.requests().empty());
}

// A failure reads as words in a trace: never a bare number, never a success code.
TEST(NetworkFaults, FailuresReadAsWords) {
  auto http = testing::RealHttpClient();
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/";
  LoopbackServer reset([](const auto&) { return Answer{200, "", "", Fault::ResetMidBody}; });
  HttpExchange get;
  get.method = "GET";
  std::vector<std::pair<const char*, HttpAnswer>> failures;
  get.url = closed;
  failures.emplace_back("refused, any exchange", http->Exchange(get));
  failures.emplace_back("refused, the form POST", http->PostForm(closed, "q=x", 2000));
  get.url = reset.url("/");
  failures.emplace_back("reset, any exchange", http->Exchange(get));
  for (const auto& [name, answer] : failures) {
    if (answer.outcome == HttpAnswer::Outcome::Answered) continue;  // XMLHTTP keeps a partial body
    // "step: words (code)": the words in the system's language, not a number.
    std::string words = answer.failure.substr(answer.failure.find(": ") + 2);
    if (const std::size_t code = words.rfind(" ("); code != std::string::npos) words.resize(code);
    EXPECT_GE(words.size(), 6u) << name << ": " << answer.failure;
    EXPECT_NE(words.find_first_not_of("0123456789abcdefABCDEFx "), std::string::npos)
        << name << ": " << answer.failure;
    EXPECT_EQ(answer.failure.find("0x00000000"), std::string::npos) << name;
    EXPECT_FALSE(std::regex_search(answer.failure, std::regex("error [0-9]+$"))) << name;
  }
}

}  // namespace
}  // namespace talvo
