// talvo-cli with the engines that take the user's key, keys from the environment, against
// one loopback fake that answers as each of the four APIs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/keyed_fake.h"
#include "support/loopback_server.h"
#include "support/native_paths.h"
#include "support/run_program.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;
using testing::SeenRequest;

using testing::kCli;

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

// Each API at its path; a request without its key is refused as the service would.
Answer FourServices(const SeenRequest& r) {
  return testing::KeyedServices(r).value_or(Answer{404, "text/plain", ""});
}

TEST(CliKeyedEngines, EachTranslatesWithKeysFromTheEnvironment) {
  LoopbackServer server(FourServices);
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
  const std::string cli = testing::SiblingPath(kCli);
  const struct {
    const char* engine;
    const char* translation;
  } cases[] = {{"deepl", "深度"}, {"chat", "聊天"}, {"baidu", "百度"}, {"youdao", "有道"}};

  // Without keys: the reason, nothing sent, exit 1.
  for (const auto& c : cases) {
    const auto none = testing::RunProgram(cli, {"--engine", c.engine, "--endpoint", endpoint, "x"},
                                          std::nullopt, true);
    EXPECT_EQ(none.exitCode, 1) << c.engine;
    EXPECT_NE(none.out.find("no key"), std::string::npos) << c.engine << ": " << none.out;
  }
  EXPECT_TRUE(server.requests().empty());

  for (const auto& [name, value] : {std::pair{"TALVO_DEEPL_KEY", "deepl-key-1"},
                                    {"TALVO_CHAT_KEY", "chat-key-1"},
                                    {"TALVO_CHAT_MODEL", "m"},
                                    {"TALVO_BAIDU_APPID", "baidu-id"},
                                    {"TALVO_BAIDU_KEY", "b"},
                                    {"TALVO_YOUDAO_APPKEY", "youdao-id"},
                                    {"TALVO_YOUDAO_SECRET", "y"}})
    SetEnvironment(name, value);
  for (const auto& c : cases) {
    const auto run = testing::RunProgram(
        cli, {"--engine", c.engine, "--endpoint", endpoint, "--trace", "x"}, std::nullopt, true);
    EXPECT_EQ(run.exitCode, 0) << c.engine << ": " << run.out;
    EXPECT_NE(run.out.find(c.translation), std::string::npos) << c.engine << ": " << run.out;
    // The trace names the door and its answer, never a key.
    EXPECT_NE(run.out.find(std::string("door ") + c.engine), std::string::npos) << run.out;
    for (const char* key : {"deepl-key-1", "chat-key-1"})
      EXPECT_EQ(run.out.find(key), std::string::npos) << c.engine;
  }
  // A refused key says so.
  SetEnvironment("TALVO_DEEPL_KEY", "wrong");
  const auto refused = testing::RunProgram(cli, {"--engine", "deepl", "--endpoint", endpoint, "x"},
                                           std::nullopt, true);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("the key was refused (the service said: Forbidden)"),
            std::string::npos)
      << refused.out;
}

}  // namespace
}  // namespace talvo
