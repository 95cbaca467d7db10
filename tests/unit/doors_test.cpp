// Both engines' doors over fake HTTP and script seams: the order they are tried in, what
// moves on to the next one, the memory of the door that answered, and the time budget.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/fake_services.h"
#include "support/rendezvous.h"
#include "translate/engines.h"
#include "translate/scripts.h"

namespace talvo {
namespace {

using testing::FakeCrypto;
using testing::FakeExchange;
using testing::FakeHttp;

// The old Google request in the shape of the test's texts ("hello": not Chinese).
const char kSpecifiedGoogle[] =
    "https://translate.googleapis.com/translate_a/single?client=t&sl=auto&tl=zh-CN&hl=zh-CN"
    "&dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t&ie=UTF-8&oe=UTF-8&source=bh"
    "&ssel=0&tsel=0&kc=1&tk=TK";

// Parsers accept what looks like their answer: "[" for Google's, "{" for iciba's. The
// signed door's envelope hands on what follows "sealed:".
class FakeScripts final : public ScriptEngine {
 public:
  Text Run(const Text& script, const Text& function, const Text& argument, const Text&,
           const Text&) override {
    if (function == "iszh") return "0";
    if (function == "tk") return "TK";
    if (function == "Envelope")
      return argument.rfind("sealed:", 0) == 0 ? argument.substr(7) : Text();
    const bool signedDoor = script == IcibaSignedScript;
    const char opening = script == GoogleParserScript ? '[' : '{';
    if (argument.empty() || argument[0] != opening) return Text();
    return (signedDoor ? "signed:" : "parsed:") + argument;
  }
};

// Which door a request went to, by its address.
std::string DoorOf(const FakeExchange& e) {
  // clients5's address names dict-chrome-ex too: its path is looked for first.
  for (const char* door :
       {"translate_a/t?", "client=t&", "client=at&", "client=dict-chrome-ex", "batchexecute",
        "translateHtml", "client=webapp", "ajax.php", "fy/batch", "index.php?c=trans"})
    if (e.request.url.find(door) != Text::npos) return door;
  return "?";
}

std::vector<std::string> Doors(const FakeHttp& http) {
  std::vector<std::string> doors;
  for (const auto& e : http.seen()) doors.push_back(DoorOf(e));
  return doors;
}

HttpAnswer GoogleAnswer() {
  return FakeHttp::Ok("[[[\"T\"]]]");
}

TEST(Doors, WhenTheOldGoogleRequestAnswersItIsTheOnlyOne) {
  FakeScripts scripts;
  FakeHttp http([](const FakeExchange&) { return GoogleAnswer(); });
  GoogleEngine engine(GoogleHosts(), scripts, http);
  EXPECT_EQ(engine.GoogleTranslate("hello"), "parsed:[[[\"T\"]]]");
  ASSERT_EQ(http.seen().size(), 1u);
  const FakeExchange first = http.seen()[0];
  EXPECT_TRUE(first.formPost);
  EXPECT_EQ(first.request.url, kSpecifiedGoogle);
  EXPECT_EQ(first.request.body, "q=hello");
  EXPECT_TRUE(first.request.headers.empty());
}

TEST(Doors, EachKindOfFailureMovesOn) {
  const struct {
    const char* name;
    HttpAnswer answer;
  } failures[] = {
      {"refused connection", FakeHttp::Refused()},
      {"403 HTML page", FakeHttp::Ok("<html>Sorry... unusual traffic</html>", 403)},
      {"403 with an answer-shaped body", FakeHttp::Ok("[[[\"T\"]]]", 403)},
      {"429", FakeHttp::Ok("[]", 429)},
      {"200 captcha page", FakeHttp::Ok("<html><form id=captcha-form></form></html>")},
      {"unparsable answer", FakeHttp::Ok("Parser would refuse this")},
      {"empty answer", FakeHttp::Ok("")},
      {"no HTTP component", {HttpAnswer::Outcome::NoComponent, 0, "", "none"}},
  };
  for (const auto& f : failures) {
    FakeScripts scripts;
    FakeHttp http([&](const FakeExchange& e) {
      return DoorOf(e) == "client=t&" ? f.answer : GoogleAnswer();
    });
    GoogleEngine engine(GoogleHosts(), scripts, http);
    EXPECT_EQ(engine.GoogleTranslate("hello"), "parsed:[[[\"T\"]]]") << f.name;
    EXPECT_EQ(Doors(http), (std::vector<std::string>{"client=t&", "client=at&"})) << f.name;
  }
}

TEST(Doors, TheLaterGoogleDoors) {
  FakeScripts scripts;
  FakeHttp http([](const FakeExchange& e) {
    return DoorOf(e) == "client=webapp" ? GoogleAnswer() : FakeHttp::Ok("", 403);
  });
  GoogleEngine engine(GoogleHosts(), scripts, http);
  EXPECT_EQ(engine.GoogleTranslate("AT&T 1+1=2"), "parsed:[[[\"T\"]]]");
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[2].request.method, "GET");
  EXPECT_EQ(seen[2].request.url,
            "https://translate.googleapis.com/translate_a/single?client=dict-chrome-ex"
            "&sl=auto&tl=zh-CN&hl=zh-CN&dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss"
            "&dt=t&ie=UTF-8&oe=UTF-8&q=AT%26T%201%2B1%3D2");
  EXPECT_EQ(seen[6].request.method, "GET");
  EXPECT_EQ(seen[6].request.url,
            "https://translate.google.com/translate_a/single?client=webapp"
            "&sl=auto&tl=zh-CN&hl=zh-CN&dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss"
            "&dt=t&ie=UTF-8&oe=UTF-8&multires=1&otf=0&pc=1&trs=1&ssel=0&tsel=0&kc=1&tk=TK"
            "&q=AT%26T%201%2B1%3D2");
}

TEST(Doors, ALongTextGoesInAFormBodyToTheSameAddress) {
  FakeScripts scripts;
  FakeHttp http([](const FakeExchange& e) {
    return DoorOf(e) == "client=dict-chrome-ex" ? GoogleAnswer() : FakeHttp::Ok("", 403);
  });
  GoogleEngine engine(GoogleHosts(), scripts, http);
  const Text text(3000, 'a');
  EXPECT_NE(engine.GoogleTranslate(text), "");
  const FakeExchange door2 = http.seen().at(2);
  EXPECT_EQ(door2.request.method, "POST");
  EXPECT_EQ(door2.request.url.find("&q="), Text::npos);
  EXPECT_EQ(door2.request.body, "q=" + text);
  EXPECT_LE(door2.request.url.size(), 2048u);
}

TEST(Doors, AllDeadTriesEachDoorOnceAndGivesEmpty) {
  FakeScripts scripts;
  FakeCrypto crypto;
  FakeHttp http([](const FakeExchange&) { return FakeHttp::Refused(); });
  GoogleEngine google(GoogleHosts(), scripts, http);
  EXPECT_EQ(google.GoogleTranslate("hello"), "");
  // One door a host: a host that refused leaves its later doors out for the rest of the call.
  EXPECT_EQ(Doors(http), (std::vector<std::string>{"client=t&", "client=at&", "translate_a/t?",
                                                   "translateHtml"}));
  http.Forget();
  IcibaEngine iciba(IcibaHosts(), scripts, http, crypto);
  EXPECT_EQ(iciba.IcibaTranslate("hello"), "");
  EXPECT_EQ(Doors(http), (std::vector<std::string>{"ajax.php", "fy/batch", "index.php?c=trans"}));
  // Nothing answered, so the next call starts at the old door again.
  http.Forget();
  EXPECT_EQ(google.GoogleTranslate("hello"), "");
  EXPECT_EQ(Doors(http).at(0), "client=t&");
}

TEST(Doors, TheDoorThatAnsweredLastIsTriedFirst) {
  FakeScripts scripts;
  std::string open = "client=dict-chrome-ex";
  FakeHttp http([&](const FakeExchange& e) {
    return DoorOf(e) == open ? GoogleAnswer() : FakeHttp::Ok("<html></html>", 403);
  });
  GoogleEngine engine(GoogleHosts(), scripts, http);
  EXPECT_NE(engine.GoogleTranslate("hello"), "");
  http.Forget();
  EXPECT_NE(engine.GoogleTranslate("hello"), "");
  EXPECT_EQ(Doors(http), std::vector<std::string>{"client=dict-chrome-ex"});
  // The remembered door closes: the others follow in table order.
  open = "client=webapp";
  http.Forget();
  EXPECT_NE(engine.GoogleTranslate("hello"), "");
  EXPECT_EQ(Doors(http), (std::vector<std::string>{"client=dict-chrome-ex", "client=t&",
                                                   "client=at&", "batchexecute", "translate_a/t?",
                                                   "translateHtml", "client=webapp"}));
  http.Forget();
  EXPECT_NE(engine.GoogleTranslate("hello"), "");
  EXPECT_EQ(Doors(http), std::vector<std::string>{"client=webapp"});
  // The old door opens again and the remembered one closes.
  open = "client=t&";
  http.Forget();
  EXPECT_NE(engine.GoogleTranslate("hello"), "");
  EXPECT_EQ(Doors(http), (std::vector<std::string>{"client=webapp", "client=t&"}));
}

TEST(Doors, TheMemoryIsSharedByConcurrentCalls) {
  FakeScripts scripts;
  FakeCrypto crypto;
  constexpr int kThreads = 4;
  // Every thread's first request waits for the others', so the calls overlap.
  testing::Rendezvous together(kThreads);
  std::atomic<bool> overlapping{true};
  FakeHttp http([&](const FakeExchange& e) {
    if (DoorOf(e) == "ajax.php") {
      if (overlapping) together.ArriveAndWait();
      return FakeHttp::Ok("<html>gone</html>", 404);
    }
    return FakeHttp::Ok("sealed:{\"out\":\"x\"}     ");  // 16 bytes: whole blocks
  });
  IcibaEngine engine(IcibaHosts(), scripts, http, crypto);
  std::vector<std::thread> threads;
  std::vector<Text> results(kThreads);
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] { results[i] = engine.IcibaTranslate("hello"); });
  for (auto& t : threads) t.join();
  overlapping = false;
  for (const Text& r : results) EXPECT_EQ(r, "signed:{\"out\":\"x\"}     ");
  EXPECT_EQ(http.seen().size(), 3u * kThreads);  // the old door, fy/batch, the signed one
  http.Forget();
  EXPECT_NE(engine.IcibaTranslate("hello"), "");
  EXPECT_EQ(Doors(http), std::vector<std::string>{"index.php?c=trans"});
}

TEST(Doors, TheSignedIcibaDoor) {
  FakeScripts scripts;
  FakeCrypto crypto;  // its "sign" is the digest's hex text itself
  FakeHttp http([](const FakeExchange& e) {
    return DoorOf(e) == "ajax.php" ? FakeHttp::Refused()
                                   : FakeHttp::Ok("sealed:{\"out\":\"translated\"}");
  });
  IcibaEngine engine(IcibaHosts(), scripts, http, crypto);
  // The content is no whole number of cipher blocks: refused before it is decrypted.
  EXPECT_EQ(engine.IcibaTranslate(FromUtf8(" \u3000AT&T\u3000\n")), "");
  const FakeExchange signedDoor = http.seen().at(2);
  EXPECT_FALSE(signedDoor.formPost);
  EXPECT_EQ(signedDoor.request.method, "POST");
  // Trimmed of the ideographic spaces and the ASCII white space; the stand-in digest is the
  // first 16 bytes of what is signed, its hex text cut to 16 digits.
  EXPECT_EQ(signedDoor.request.url,
            "https://ifanyi.iciba.com/index.php?c=trans&m=fy&client=6"
            "&auth_user=key_web_new_fanyi&sign=366b65795f776562");
  EXPECT_EQ(signedDoor.request.body, "from=auto&to=auto&q=AT%26T");
  EXPECT_EQ(signedDoor.request.headers,
            (std::vector<std::pair<Text, Text>>{{"Origin", "https://www.iciba.com"},
                                                {"Referer", "https://www.iciba.com/fy"}}));
}

TEST(Doors, TheSignedDoorSkipsWhatItCannotTake) {
  FakeScripts scripts;
  FakeCrypto crypto;
  FakeHttp http([](const FakeExchange&) { return FakeHttp::Refused(); });
  IcibaEngine engine(IcibaHosts(), scripts, http, crypto);
  // 3000 characters after trimming go in one request; 3001 in two, of which the first is
  // refused here, which fails the door as a whole.
  engine.IcibaTranslate("  " + Text(3000, 'a') + "  ");
  EXPECT_EQ(Doors(http), (std::vector<std::string>{"ajax.php", "fy/batch", "index.php?c=trans"}));
  EXPECT_EQ(http.seen().back().request.body, "from=auto&to=auto&q=" + Text(3000, 'a'));
  http.Forget();
  engine.IcibaTranslate(Text(3001, 'a'));
  EXPECT_EQ(Doors(http), (std::vector<std::string>{"ajax.php", "fy/batch", "index.php?c=trans"}));
  EXPECT_EQ(http.seen().back().request.body, "from=auto&to=auto&q=" + Text(3000, 'a'));
  // Without cryptography there is no sign for either signed door.
  http.Forget();
  crypto.works = false;
  engine.IcibaTranslate("hello");
  EXPECT_EQ(Doors(http), std::vector<std::string>{"ajax.php"});
}

TEST(Doors, OneBudgetForTheWholeCall) {
  using namespace std::chrono_literals;
  FakeScripts scripts;
  FakeHttp http([](const FakeExchange&) {
    std::this_thread::sleep_for(150ms);
    return FakeHttp::Refused();
  });
  EngineOptions options;
  options.budgetMs = 200;
  GoogleEngine engine(GoogleHosts(), scripts, http, options);
  EXPECT_EQ(engine.GoogleTranslate("hello"), "");
  // The second door gets what the first left; after it the budget is spent.
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].request.timeoutMs, 200);
  EXPECT_GT(seen[1].request.timeoutMs, 0);
  EXPECT_LE(seen[1].request.timeoutMs, 50);
}

TEST(Doors, NoDoorTakesMoreThanItsShare) {
  FakeScripts scripts;
  FakeHttp http([](const FakeExchange&) { return FakeHttp::Refused(); });
  GoogleEngine(GoogleHosts(), scripts, http).GoogleTranslate("hello");
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), 4u);  // one door on each of the four hosts
  for (const auto& e : seen) {
    EXPECT_GT(e.request.timeoutMs, 7000) << DoorOf(e);
    EXPECT_LE(e.request.timeoutMs, 8000) << DoorOf(e);
  }
}

// A service that no door of reaches (its host blocked or unreachable) costs one full wait:
// its next calls get the short budget, until a door answers with anything again.
TEST(Doors, ABlockedServiceCostsOneWait) {
  FakeScripts scripts;
  FakeCrypto crypto;
  std::atomic<int> mode{0};  // 0: no connection, 1: an HTTP error page, 2: a translation
  FakeHttp http([&](const FakeExchange& e) {
    if (DoorOf(e) == "ajax.php") return FakeHttp::Ok("<html/>", 403);  // iciba's: answered
    if (mode == 0) return FakeHttp::Refused();
    return mode == 1 ? FakeHttp::Ok("<html/>", 503) : GoogleAnswer();
  });
  GoogleEngine google(GoogleHosts(), scripts, http);
  IcibaEngine iciba(IcibaHosts(), scripts, http, crypto);
  const auto longest = [&] {
    int most = 0;
    for (const auto& e : http.seen())
      if (!e.formPost && DoorOf(e) != "fy/batch" && DoorOf(e) != "index.php?c=trans")
        most = std::max(most, e.request.timeoutMs);
    http.Forget();
    return most;
  };
  EXPECT_EQ(google.GoogleTranslate("hello"), "");
  EXPECT_EQ(longest(), 8000);
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(google.GoogleTranslate("hello"), "");
    EXPECT_LE(longest(), 2000) << call;
  }
  // The other engine answers with HTTP (its answers refused): it is not down.
  EXPECT_EQ(iciba.IcibaTranslate("hello"), "");
  http.Forget();
  EXPECT_EQ(iciba.IcibaTranslate("hello"), "");
  EXPECT_EQ(http.seen().at(0).request.timeoutMs, 8000);  // a door's share, not the short budget
  http.Forget();
  // Any HTTP answer ends it, an error page included.
  mode = 1;
  EXPECT_EQ(google.GoogleTranslate("hello"), "");
  http.Forget();
  EXPECT_EQ(google.GoogleTranslate("hello"), "");
  EXPECT_EQ(longest(), 8000);
  mode = 2;
  EXPECT_NE(google.GoogleTranslate("hello"), "");
}

// Why a call gave nothing: any HTTP answer of the service means it refused; none at all, it
// could not be reached; a proxy's own refusal is the proxy's. The route is passed on.
TEST(Doors, AFailedCallSaysWhy) {
  HttpAnswer silence = FakeHttp::Refused();
  silence.failure = "Timeout was reached";
  HttpAnswer tunnel = FakeHttp::Refused();
  tunnel.proxyRefused = true;
  tunnel.route = HttpAnswer::Route::Proxy;
  HttpAnswer direct = FakeHttp::Refused();
  direct.route = HttpAnswer::Route::Direct;
  const struct {
    const char* name;
    std::function<HttpAnswer(int door)> answer;
    CallFailure why;
    HttpAnswer::Route route;
    bool down;
  } cases[] = {
      {"refused connections", [](int) { return FakeHttp::Refused(); }, CallFailure::Unreachable,
       HttpAnswer::Route::Unknown, true},
      {"403 on every door", [](int) { return FakeHttp::Ok("<html/>", 403); }, CallFailure::Refused,
       HttpAnswer::Route::Unknown, false},
      {"silence, then a 403", [&](int door) { return door == 0 ? silence : FakeHttp::Ok("", 403); },
       CallFailure::Refused, HttpAnswer::Route::Unknown, false},
      {"a proxy's 407", [](int) { return FakeHttp::Ok("<html/>", 407); }, CallFailure::ProxyRefused,
       HttpAnswer::Route::Unknown, true},
      {"a refused CONNECT, then silence", [&](int door) { return door == 0 ? tunnel : silence; },
       CallFailure::ProxyRefused, HttpAnswer::Route::Proxy, true},
      {"no connection, directly", [&](int) { return direct; }, CallFailure::Unreachable,
       HttpAnswer::Route::Direct, true},
  };
  for (const auto& c : cases) {
    FakeScripts scripts;
    int door = 0;
    FakeHttp http([&](const FakeExchange&) { return c.answer(door++); });
    GoogleEngine engine(GoogleHosts(), scripts, http);
    const Translation result = engine.Translate("hello");
    EXPECT_EQ(result.text, "") << c.name;
    EXPECT_EQ(result.failure, c.why) << c.name;
    EXPECT_EQ(result.route, c.route) << c.name;
    EXPECT_EQ(engine.Down(), c.down) << c.name;
  }
}

// Another call still waiting for its answer is no sign that the service is down: a call that
// starts meanwhile gets the whole budget.
TEST(Doors, ACallStartedWhileAnotherWaitsGetsTheWholeBudget) {
  FakeScripts scripts;
  testing::Rendezvous both(2);
  std::atomic<bool> firstSeen{false};
  FakeHttp http([&](const FakeExchange&) {
    if (!firstSeen.exchange(true)) {
      both.ArriveAndWait();  // the second call starts while this one waits
      both.ArriveAndWait();
    }
    return GoogleAnswer();
  });
  GoogleEngine engine(GoogleHosts(), scripts, http);
  std::thread first([&] { engine.Translate("hello"); });
  both.ArriveAndWait();
  const std::size_t before = http.seen().size();
  std::thread second([&] { engine.Translate("hello"); });
  second.join();
  both.ArriveAndWait();
  first.join();
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), before + 1);
  EXPECT_EQ(seen.at(0).request.timeoutMs, 8000);
  EXPECT_EQ(seen.at(before).request.timeoutMs, 8000);
}

// A slow service that answers every request in 300 ms (budgets a tenth of the program's):
// presses every 50 ms for 500 ms, then three presses 500 ms apart. A press whose short wait
// ended while another's answer was coming does not write the service off: the burst's last
// press and every later one get its translation.
TEST(Doors, ASlowServiceIsNeverWrittenOff) {
  using namespace std::chrono_literals;
  FakeScripts scripts;
  FakeHttp http([](const FakeExchange& e) {
    // A request given less time than the service takes times out.
    if (e.request.timeoutMs < 300) {
      std::this_thread::sleep_for(std::chrono::milliseconds(e.request.timeoutMs));
      HttpAnswer late = FakeHttp::Refused();
      late.failure = "Timeout was reached";
      return late;
    }
    std::this_thread::sleep_for(300ms);
    return GoogleAnswer();
  });
  EngineOptions options;
  options.budgetMs = 3000;
  options.doorMs = 800;
  options.downBudgetMs = 200;
  GoogleEngine engine(GoogleHosts(), scripts, http, options);
  std::vector<std::thread> presses;
  std::vector<Translation> results(13);
  for (int i = 0; i < 10; ++i) {
    presses.emplace_back([&, i] { results[i] = engine.Translate("hello"); });
    std::this_thread::sleep_for(50ms);
  }
  for (int i = 10; i < 13; ++i) {
    std::this_thread::sleep_for(500ms);
    presses.emplace_back([&, i] { results[i] = engine.Translate("hello"); });
  }
  for (auto& press : presses) press.join();
  for (int i = 9; i < 13; ++i) {
    EXPECT_NE(results[i].text, "") << "press " << i;
    EXPECT_EQ(results[i].failure, CallFailure::None) << "press " << i;
  }
  EXPECT_FALSE(engine.Down());
}

TEST(Doors, TheTraceNamesTheDoorsLeftOutForWantOfTime) {
  using namespace std::chrono_literals;
  FakeScripts scripts;
  std::vector<DoorAttempt> tries;
  EngineOptions options;
  options.budgetMs = 100;
  options.trace = [&](const DoorAttempt& a) { tries.push_back(a); };
  FakeHttp http([](const FakeExchange&) {
    std::this_thread::sleep_for(120ms);
    return FakeHttp::Refused();
  });
  GoogleEngine(GoogleHosts(), scripts, http, options).GoogleTranslate("hello");
  ASSERT_EQ(tries.size(), 7u);
  EXPECT_FALSE(tries[0].skipped);
  for (std::size_t i = 1; i < tries.size(); ++i) {
    EXPECT_TRUE(tries[i].skipped) << i;
    EXPECT_EQ(tries[i].failure, "no time left");
  }
  EXPECT_STREQ(tries[6].door, "webapp");
  EXPECT_EQ(http.seen().size(), 1u);
}

// Making a request takes time (Google's token script): when it has used up what the budget
// left, the request is not sent, rather than sent with no time-out at all.
TEST(Doors, NoRequestGoesOutWithoutTimeLeft) {
  using namespace std::chrono_literals;
  class SlowTokens final : public ScriptEngine {
   public:
    Text Run(const Text& script, const Text& function, const Text& argument, const Text& a,
             const Text& b) override {
      if (function == "tk") std::this_thread::sleep_for(150ms);
      return scripts.Run(script, function, argument, a, b);
    }
    FakeScripts scripts;
  } scripts;
  std::vector<DoorAttempt> tries;
  EngineOptions options;
  options.budgetMs = 100;
  options.trace = [&](const DoorAttempt& a) { tries.push_back(a); };
  FakeHttp http([](const FakeExchange&) { return GoogleAnswer(); });
  GoogleEngine(GoogleHosts(), scripts, http, options).GoogleTranslate("hello");
  for (const auto& e : http.seen()) EXPECT_GT(e.request.timeoutMs, 0) << DoorOf(e);
  ASSERT_FALSE(tries.empty());
  EXPECT_TRUE(tries[0].skipped);
  EXPECT_EQ(tries[0].failure, "no time left");
}

// A call whose result is no longer wanted (a newer press replaced it) sends no new request
// once the one under way returns, and says nothing of the service.
TEST(Doors, ACallNoLongerWantedSendsNothingMore) {
  FakeScripts scripts;
  std::atomic<bool> wanted{true};
  FakeHttp http([&](const FakeExchange&) {
    wanted = false;  // a newer press starts while the first request is under way
    return FakeHttp::Refused();
  });
  GoogleEngine engine(GoogleHosts(), scripts, http);
  const Translation result = engine.Translate("hello", [&] { return wanted.load(); });
  EXPECT_EQ(result.text, "");
  EXPECT_EQ(http.seen().size(), 1u);
  EXPECT_FALSE(engine.Down());
  // Wanted throughout, the same call tries every host.
  wanted = true;
  http.Forget();
  GoogleEngine(GoogleHosts(), scripts, http).Translate("hello");
  EXPECT_EQ(http.seen().size(), 4u);
}

TEST(Engines, AHugeCopyIsCutToItsFirst5000Characters) {
  FakeScripts scripts;
  FakeCrypto crypto;
  FakeHttp http;  // every answer refused by the parsers: both old doors, then the rest
  std::string chinese;
  for (int i = 0; i < 6000; ++i) chinese += "中";
  GoogleEngine(GoogleHosts(), scripts, http).GoogleTranslate(FromUtf8(chinese));
  IcibaEngine(IcibaHosts(), scripts, http, crypto).IcibaTranslate(Text(2 << 20, 'a'));
  const auto seen = http.seen();
  ASSERT_GE(seen.size(), 6u);
  std::string encoded;
  for (int i = 0; i < 5000; ++i) encoded += "%E4%B8%AD";
  EXPECT_EQ(seen[0].request.body, "q=" + encoded);
  ASSERT_GE(seen.size(), 8u);
  EXPECT_EQ(DoorOf(seen[7]), "ajax.php");
  EXPECT_EQ(seen[7].request.body, "w=" + Text(5000, 'a'));
  // A character is never cut in half: 4999 letters and the one after them stay whole.
  http.Forget();
  GoogleEngine(GoogleHosts(), scripts, http)
      .GoogleTranslate(FromUtf8(std::string(4999, 'a') + "中tail"));
  EXPECT_EQ(http.seen().at(0).request.body, "q=" + Text(4999, 'a') + "%E4%B8%AD");
}

TEST(Doors, TheTraceReportsEachTry) {
  FakeScripts scripts;
  std::vector<DoorAttempt> tries;
  EngineOptions options;
  options.trace = [&](const DoorAttempt& a) { tries.push_back(a); };
  FakeHttp http([](const FakeExchange& e) {
    return DoorOf(e) == "client=t&" ? FakeHttp::Ok("<html/>", 403) : GoogleAnswer();
  });
  GoogleEngine(GoogleHosts(), scripts, http, options).GoogleTranslate("hello");
  ASSERT_EQ(tries.size(), 2u);
  EXPECT_STREQ(tries[0].door, "t");
  EXPECT_EQ(tries[0].method, "POST");
  EXPECT_EQ(tries[0].status, 403);
  EXPECT_EQ(tries[0].answerBytes, 7u);
  EXPECT_FALSE(tries[0].accepted);
  EXPECT_STREQ(tries[1].door, "at");
  EXPECT_EQ(tries[1].method, "POST");
  EXPECT_TRUE(tries[1].accepted);
}

}  // namespace
}  // namespace talvo
