#pragma once

#include <filesystem>
#include <string>

namespace talvo::testing {

// Makes the platform's per-user data folder exist (on Linux a fresh temporary one, named
// in XDG_DATA_HOME) and returns it.
std::filesystem::path PrepareUserDataFolder();

// How many threads the test process has now.
int ThreadCount();
// How many of them carry this name (Linux; 0 elsewhere).
int ThreadsNamed(const char* name);

// The path of a program that the build puts beside the running test program.
std::string SiblingPath(const std::string& name);

// talvo-cli's file name, which the build copies beside the service tests.
#ifdef _WIN32
inline constexpr char kCli[] = "talvo-cli.exe";
#else
inline constexpr char kCli[] = "talvo-cli";
#endif

}  // namespace talvo::testing
