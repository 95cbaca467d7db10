#include "support/run_program.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace talvo::testing {

#ifdef _WIN32

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::optional<std::string>& input, bool errorsToo) {
  ProgramResult result;
  std::string command = "\"" + path + "\"";
  for (const std::string& arg : args) command += " \"" + arg + "\"";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE inRead = nullptr, inWrite = nullptr;
  if (input && CreatePipe(&inRead, &inWrite, &inherit, 0))
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = errorsToo ? writeEnd : GetStdHandle(STD_ERROR_HANDLE);
  si.hStdInput = inRead ? inRead : GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  CloseHandle(writeEnd);
  if (inRead) {
    CloseHandle(inRead);
    DWORD written = 0;
    if (started)
      WriteFile(inWrite, input->data(), static_cast<DWORD>(input->size()), &written, nullptr);
    CloseHandle(inWrite);
  }
  if (started) {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
      result.out.append(buffer, n);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(readEnd);
  return result;
}

#else

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::optional<std::string>& input, bool errorsToo) {
  ProgramResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  int in[2] = {-1, -1};
  if (input && pipe(in) != 0) in[0] = in[1] = -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    if (errorsToo) dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (in[0] >= 0) {
      dup2(in[0], 0);
      close(in[0]);
      close(in[1]);
    }
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (in[0] >= 0) {
    close(in[0]);
    // Small inputs only: the pipe's buffer holds them before the program reads.
    if (child > 0) {
      const ssize_t written = write(in[1], input->data(), input->size());
      static_cast<void>(written);  // a program that does not read gets less; its output shows
    }
    close(in[1]);
  }
  if (child > 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
      result.out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(fds[0]);
  return result;
}

#endif

}  // namespace talvo::testing
