// "退出" while translations are in flight, many times over: exit code 0 every time.
#include <gtest/gtest.h>

#include "support/loopback_server.h"
#include "support/native_paths.h"
#include "support/run_program.h"

namespace talvo {
namespace {

using namespace testing;

TEST(ExitStorm, ExitWhileTranslationsHangEndsWithZeroEveryTime) {
  LoopbackServer silent([](const SeenRequest&) { return Answer{200, "", "", Fault::NeverAnswer}; });
  const std::string probe = SiblingPath("talvo_exit_storm_probe");
  for (int run = 0; run < 15; ++run) {
    const ProgramResult result = RunProgram(probe, {std::to_string(silent.port())});
    EXPECT_EQ(result.exitCode, 0) << "run " << run;
  }
  // The translations were really under way when the exit came.
  EXPECT_GE(silent.requests().size(), 15u);
  silent.EndFaults();
}

}  // namespace
}  // namespace talvo
