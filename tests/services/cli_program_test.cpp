// The talvo-cli program itself against fake services on the loopback interface.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "support/line_doors_fake.h"
#include "support/loopback_server.h"
#include "support/native_paths.h"
#include "support/run_program.h"
#include "support/service_doors.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

using testing::kCli;

TEST(CliProgram, TranslatesWithEitherEngine) {
  LoopbackServer server([](const testing::SeenRequest& request) {
    if (request.target.rfind("/ajax.php?a=fy", 0) == 0)
      return Answer{200, "application/json", R"({"content":{"word_mean":["x","y"]}})"};
    return Answer{200, "application/json", R"([[["A"],["B"]],[["noun",["n"]]]])"};
  });
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
  const std::string cli = testing::SiblingPath(kCli);

  const auto google = testing::RunProgram(cli, {"--endpoint", endpoint, "AT&T"});
  EXPECT_EQ(google.exitCode, 0);
  EXPECT_EQ(google.out, "AB\r\n[noun]: n; ");
  const auto iciba = testing::RunProgram(cli, {"--engine", "iciba", "--endpoint", endpoint, "hi"});
  EXPECT_EQ(iciba.exitCode, 0);
  EXPECT_EQ(iciba.out, "x\r\ny");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=AT%26T");
  EXPECT_EQ(requests[1].body, "w=hi");
}

// Any script, as an argument or on standard input, reaches the service whole, and the result
// comes out as UTF-8 bytes, whatever the system's locale.
TEST(CliProgram, EveryScriptInAndOutAsUtf8) {
  const std::string text = "안녕하세요 😀 Tiếng Việt";
  LoopbackServer server([&](const testing::SeenRequest& request) {
    return Answer{200, "application/json",
                  "[[[\"" + testing::FormField(request.body, "q") + " → 你好\"]]]"};
  });
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
  const std::string cli = testing::SiblingPath(kCli);

  const auto argument = testing::RunProgram(cli, {"--endpoint", endpoint, text});
  EXPECT_EQ(argument.exitCode, 0);
  EXPECT_EQ(argument.out, text + " → 你好");
  const auto input = testing::RunProgram(cli, {"--endpoint", endpoint}, text + "\n");
  EXPECT_EQ(input.exitCode, 0);
  EXPECT_EQ(input.out, text + " → 你好");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) EXPECT_EQ(testing::FormField(request.body, "q"), text);
}

TEST(CliProgram, FailureExitsWithOneAndWritesNothing) {
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(testing::ClosedPort());
  const auto run = testing::RunProgram(testing::SiblingPath(kCli), {"--endpoint", endpoint, "x"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
}

// Standard error says why there is no translation: nothing answered, the service refused,
// or the proxy did; the exit status stays 1.
TEST(CliProgram, AFailureSaysWhy) {
  const struct {
    const char* name;
    int status;  // 0: no server at all
    const char* why;
  } cases[] = {
      {"a closed port", 0, "talvo-cli: no door of the service answered"},
      {"403 on every door", 403, "talvo-cli: the service answered, but no door gave a translation"},
      {"a proxy's 407", 407, "talvo-cli: the proxy refused the requests"},
  };
  for (const auto& c : cases) {
    LoopbackServer server([&](const testing::SeenRequest&) {
      return Answer{c.status, "text/html", "<html><body>no</body></html>"};
    });
    const int port = c.status ? server.port() : testing::ClosedPort();
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(port);
    for (const char* engine : {"google", "iciba"}) {
      const auto run = testing::RunProgram(testing::SiblingPath(kCli),
                                           {"--engine", engine, "--endpoint", endpoint, "x"},
                                           std::nullopt, true);
      EXPECT_EQ(run.exitCode, 1) << c.name << " " << engine;
      EXPECT_NE(run.out.find(c.why), std::string::npos)
          << c.name << " " << engine << ": " << run.out;
    }
  }
}

// Google's newer doors through the real program, each alone open, in each form it answers
// in: the translation comes through it, and the trace names it; an unreadable 200 is a
// refusal (the next door), never a crash.
TEST(CliProgram, TheNewGoogleDoorsTranslateAlone) {
  using Fake = testing::LineDoorsFake;
  const struct {
    const char* name;
    Fake::AtForm at;
    Fake::Clients5Form clients5;
    const char* door;  // the one that translates; none when both refuse
  } cases[] = {
      {"at, the object (dj=1)", Fake::AtForm::Object, Fake::Clients5Form::Closed, "at"},
      {"at, the nested array", Fake::AtForm::NestedArray, Fake::Clients5Form::Closed, "at"},
      {"at, an unreadable 200", Fake::AtForm::Unreadable, Fake::Clients5Form::Closed, nullptr},
      {"clients5, with the language", Fake::AtForm::Closed, Fake::Clients5Form::WithLanguage,
       "clients5"},
      {"clients5, bare", Fake::AtForm::Closed, Fake::Clients5Form::Bare, "clients5"},
      {"clients5, one text and its language unwrapped", Fake::AtForm::Closed,
       Fake::Clients5Form::BarePair, "clients5"},
      {"clients5, an unreadable 200", Fake::AtForm::Closed, Fake::Clients5Form::Unreadable,
       nullptr},
  };
  for (const auto& c : cases) {
    for (const std::string text : {"Good morning", "Good morning\n\nSee you"}) {
      Fake fake;
      fake.googleRpcOpen = false;
      fake.pagesOpen = false;
      fake.atForm = c.at;
      fake.clients5Form = c.clients5;
      LoopbackServer server([&](const testing::SeenRequest& r) { return fake.Serve(r); });
      const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
      const auto run =
          testing::RunProgram(testing::SiblingPath(kCli), {"--trace", "--endpoint", endpoint, text},
                              std::nullopt, true);
      const std::string what = std::string(c.name) + " / " + text + ":\n" + run.out;
      if (!c.door) {
        EXPECT_EQ(run.exitCode, 1) << what;
        continue;
      }
      EXPECT_EQ(run.exitCode, 0) << what;
      // at takes the text whole; clients5 a q a line, put back in the text's lines.
      const std::string translated = std::string(c.door) == "at" ? "译:" + text
                                     : text.find('\n') == std::string::npos
                                         ? "译:Good morning"
                                         : "译:Good morning\r\n\r\n译:See you";
      EXPECT_NE(run.out.find(translated), std::string::npos) << what;
      EXPECT_NE(run.out.find(std::string("talvo-cli: door ") + c.door), std::string::npos) << what;
    }
  }
}

// "engine door sample" → the rest of its line, for each line of a check.
std::map<std::string, std::string> CheckLines(const std::string& out) {
  std::map<std::string, std::string> lines;
  const std::regex line("(google|iciba) ([A-Za-z0-9-]+) (en|zh) (.*)\r?\n");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
       ++it)
    lines[(*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str()] = (*it)[4];
  return lines;
}

TEST(CliProgram, CheckTriesEveryDoorOnce) {
  testing::LineDoorsFake fake;
  fake.signAnyTime = true;
  LoopbackServer server([&](const testing::SeenRequest& r) { return fake.Serve(r); });
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
  const std::string cli = testing::SiblingPath(kCli);

  const auto all = testing::RunProgram(cli, {"--check", "--endpoint", endpoint});
  EXPECT_EQ(all.exitCode, 0) << all.out;
  const auto lines = CheckLines(all.out);
  EXPECT_EQ(lines.size(), 20u) << all.out;  // seven and three doors, two samples each
  const std::regex refused("403 [0-9]+ ms refused");
  const std::regex accepted("200 [0-9]+ ms accepted 译:(Good morning, world\\.|早上好，世界。)");
  for (const auto& [door, rest] : lines) {
    const bool open = door.find("batchexecute") != std::string::npos ||
                      door.find("translateHtml") != std::string::npos ||
                      door.find(" batch ") != std::string::npos;
    EXPECT_TRUE(std::regex_match(rest, open ? accepted : refused)) << door << ": " << rest;
  }
  EXPECT_EQ(server.requests().size(), 20u);  // once each, the others' answers notwithstanding

  // An engine without an accepting door fails the check; only the engine named is tried.
  server.ForgetRequests();
  fake.icibaBatchOpen = false;
  const auto iciba =
      testing::RunProgram(cli, {"--check", "--engine", "iciba", "--endpoint", endpoint});
  EXPECT_EQ(iciba.exitCode, 1);
  EXPECT_EQ(CheckLines(iciba.out).size(), 6u) << iciba.out;
  EXPECT_EQ(iciba.out.find("google"), std::string::npos);
  EXPECT_EQ(
      testing::RunProgram(cli, {"--check", "--engine", "google", "--endpoint", endpoint}).exitCode,
      0);

  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::ClosedPort());
  const auto none = testing::RunProgram(cli, {"--check", "--endpoint", closed});
  EXPECT_EQ(none.exitCode, 1);
  for (const auto& [door, rest] : CheckLines(none.out))
    EXPECT_TRUE(std::regex_match(rest, std::regex("failed \\(.+\\) [0-9]+ ms refused")))
        << door << ": " << rest;
  EXPECT_EQ(testing::RunProgram(cli, {"--check", "text"}).exitCode, 2);
}

}  // namespace
}  // namespace talvo
