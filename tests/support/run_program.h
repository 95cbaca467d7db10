// Runs a program to its end and collects what it writes to standard output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talvo::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 also when it could not be started
  std::string out;
};

// args are passed as they are (Windows: each one quoted on the command line). With input, the
// program's standard input is a pipe that holds it; without, this program's. errorsToo: its
// standard error goes into out as well.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::optional<std::string>& input = std::nullopt,
                         bool errorsToo = false);

}  // namespace talvo::testing
