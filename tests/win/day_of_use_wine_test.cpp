// A day of use in one process: a thousand script runs, and hundreds of translations each on a
// short-lived thread of its own as hotkey firings are. Every call must give its result, and
// what the process holds (handles, private memory) must stop growing after the first calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <string>

#include "platform/threads.h"
#include "process_usage.h"
#include "support/loopback_server.h"
#include "support/services.h"
#include "translate/doors.h"
#include "translate/engines.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

// Room for what settles late (heaps that grow in steps, a pooled thread), far below what one
// engine per call left behind (over 2 MB a call).
constexpr std::size_t kMemoryMargin = 6u << 20;
constexpr unsigned long kHandleMargin = 24;

struct Usage {
  unsigned long handles;
  std::size_t privateBytes;
};

Usage Now() {
  return {testing::ProcessHandles(), testing::PrivateBytes()};
}

void ExpectFlat(const Usage& warm, const Usage& end, const char* what) {
  std::printf("%s: handles %lu -> %lu, private %zu KB -> %zu KB\n", what, warm.handles, end.handles,
              warm.privateBytes / 1024, end.privateBytes / 1024);
  ASSERT_GT(warm.handles, 0u) << "the handle count could not be read";
  EXPECT_LE(end.handles, warm.handles + kHandleMargin) << what;
  EXPECT_LE(end.privateBytes, warm.privateBytes + kMemoryMargin) << what;
}

const char kGoogleAnswer[] = "[[[\"译文\",\"source\",null,null,1]],null,\"en\"]";
const char kIcibaAnswer[] = "{\"status\":1,\"content\":{\"out\":\"结果<br/>\"}}";

TEST(DayOfUse, AThousandScriptRunsGiveTheirResultsAndGiveBackWhatTheyTake) {
  auto scripts = testing::RealScriptEngine();
  const Text token = RunScript(*scripts, TokenScript, "tk", "hello");
  ASSERT_FALSE(token.empty());
  struct Run {
    const char* script;
    const char* function;
    Text argument, expected;
  } runs[] = {
      {TokenScript, "tk", "hello", token},
      {ChineseTestScript, "iszh", FromUtf8("你好"), "1"},
      {GoogleParserScript, "Parser", FromUtf8(kGoogleAnswer), FromUtf8("译文")},
      {IcibaParserScript, "Parser", FromUtf8(kIcibaAnswer), FromUtf8("结果")},
      // A hostile answer (deep nesting, then a long string) and an answer that makes the
      // parser throw: each once cost its whole argument or its whole engine.
      {GoogleParserScript, "Parser", std::string(5000, '[') + "\"" + std::string(200000, 'x'), ""},
      {IcibaParserScript, "Parser", "error", ""},
  };
  Usage warm{};
  int wrong = 0;
  for (int i = 0; i < 1000; ++i) {
    if (i == 50) warm = Now();
    const Run& run = runs[i % std::size(runs)];
    if (RunScript(*scripts, run.script, run.function, run.argument) != run.expected) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  ExpectFlat(warm, Now(), "1000 script runs");
}

TEST(DayOfUse, ThreeHundredPressesEachOnItsOwnThreadTranslateAndGiveBackWhatTheyTake) {
  // Every tenth press Google's doors answer something hostile first.
  std::atomic<int> pressNow{0};
  LoopbackServer server([&](const testing::SeenRequest& request) {
    if (request.target.rfind("/translate_a/single", 0) == 0) {
      if (pressNow % 10 == 7)
        return Answer{200, "application/json", std::string(3000, '[') + std::string(50000, 'x')};
      return Answer{200, "application/json; charset=utf-8", kGoogleAnswer};
    }
    if (request.target.rfind("/ajax.php", 0) == 0)
      return Answer{200, "application/json", kIcibaAnswer};
    return Answer{404, "text/plain", "no such door"};
  });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const ServiceHosts hosts = AllAt({"http", "127.0.0.1", server.port()});
  const GoogleEngine googleEngine(hosts, *scripts, *http);
  const IcibaEngine iciba(hosts, *scripts, *http, testing::SharedCrypto());

  Usage warm{};
  int wrong = 0;
  for (int press = 0; press < 300; ++press) {
    if (press == 50) warm = Now();
    pressNow = press;
    const Text google = press % 10 == 7 ? Text() : FromUtf8("译文");
    std::promise<bool> done;
    const Text text = press % 2 ? Text("hello world") : FromUtf8("早上好");
    ASSERT_TRUE(SystemThreads().StartDetached([&] {
      const bool right = googleEngine.GoogleTranslate(text) == google &&
                         iciba.IcibaTranslate(text) == FromUtf8("结果");
      done.set_value(right);
    }));
    if (!done.get_future().get()) ++wrong;
    // The thread ends right after it has told; give it the moment to, so that a thread still
    // on its way out is not counted as kept.
    Sleep(5);
    server.ForgetRequests();
  }
  EXPECT_EQ(wrong, 0);
  Sleep(200);
  ExpectFlat(warm, Now(), "300 presses");
}

}  // namespace
}  // namespace talvo
