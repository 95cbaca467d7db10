// The talvo-cli program itself against fake services on the loopback interface.
#include <gtest/gtest.h>

#include "support/loopback_server.h"
#include "support/native_paths.h"
#include "support/run_program.h"
#include "support/service_doors.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

#ifdef _WIN32
const char kCli[] = "talvo-cli.exe";
#else
const char kCli[] = "talvo-cli";
#endif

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

}  // namespace
}  // namespace talvo
