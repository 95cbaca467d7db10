// A working day of the real Windows program, shortened: talvo.exe against loopback services
// (some presses meet a refused door or a hostile answer), pressed N times as a user presses
// Ctrl+C in another program, which then copies a fresh text. Every K presses it samples what
// the program holds. Prints one line per sample; exits 1 when a press went untranslated or
// the program grew after warm-up beyond the margins.
//   talvo_soak.exe [presses=2000] [every=100] [mix]
// The mix "blocked" instead puts Google's doors behind a socket that never accepts (a blocked
// host), "slow" has Google answer after 1 s; both print, besides, the time from the C to
// iciba's result in the window.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/ui/quick_window.h"
#include "process_usage.h"
#include "soak_mix.h"
#include "support/loopback_server.h"
#include "support/native_paths.h"
#include "user_input.h"

namespace {

using talvo::testing::Answer;
using talvo::testing::SeenRequest;

constexpr int kWarmUpPresses = 100;
constexpr std::size_t kMemoryMargin = 8u << 20;
constexpr unsigned long kHandleMargin = 30;

talvo::bench::SoakMix mix("");
bool blocked = false;
bool slowGoogle = false;  // Google answers after 1 s

int PressOf(const SeenRequest& request) {
  return talvo::bench::PressOf(request, "soak-");
}

using talvo::testing::CopyUnicode;
using talvo::testing::PumpFor;
using talvo::testing::SendKey;

// Ctrl+C as a user presses it in another program, which copies its selection on the C.
void Press(HWND owner, const std::wstring& text) {
  SendKey(VK_CONTROL, false);
  PumpFor(30);
  SendKey('C', false);
  PumpFor(30);
  CopyUnicode(owner, text);
  PumpFor(60);
  SendKey('C', true);
  PumpFor(20);
  SendKey(VK_CONTROL, true);
}

std::wstring ResultText(HWND quick) {
  HWND box = GetDlgItem(quick, talvo::Win32QuickWindow::kResultBoxId);
  wchar_t text[512] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(box, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
  return text;
}

int Threads(DWORD pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == pid) ++count;
  CloseHandle(snapshot);
  return count;
}

struct Sample {
  std::size_t privateBytes, workingSet;
  unsigned long handles;
  int threads;
};

Sample Measure(HANDLE process, DWORD pid) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, &counters, sizeof counters);
  return {counters.PagefileUsage, counters.WorkingSetSize, talvo::testing::ProcessHandles(pid),
          Threads(pid)};
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  const std::string mixName = argc > 3 ? argv[3] : "";
  blocked = mixName == "blocked";
  slowGoogle = mixName == "slow";
  mix = talvo::bench::SoakMix(blocked || slowGoogle ? "plain" : mixName);
  std::atomic<int> requests{0};
  talvo::testing::LoopbackServer server([&](const SeenRequest& request) {
    ++requests;
    if (slowGoogle && !talvo::testing::IsIcibaDoor(request.target)) Sleep(1000);
    return mix.Respond(request, PressOf(request));
  });

  std::string command = "\"" + talvo::testing::SiblingPath("talvo.exe") +
                        "\" --endpoint http://127.0.0.1:" + std::to_string(server.port());
  if (blocked)
    command +=
        " --google-endpoint http://127.0.0.1:" + std::to_string(talvo::testing::BlackHolePort());
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION program{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &program)) {
    std::fprintf(stderr, "soak: talvo.exe did not start\n");
    return 2;
  }
  HWND quick = nullptr;
  for (int i = 0; i < 300 && !quick; ++i) {
    Sleep(100);
    quick = FindWindowA(talvo::Win32QuickWindow::kClassName, nullptr);
  }
  if (!quick) {
    std::fprintf(stderr, "soak: no quick window\n");
    TerminateProcess(program.hProcess, 1);
    return 2;
  }
  // The application the user copies in holds the foreground: a Ctrl+C in the program's own
  // window (up with its welcome text at start) translates nothing.
  HWND owner = CreateWindowExW(0, L"STATIC", L"another application", WS_OVERLAPPEDWINDOW, 40, 40,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(owner, SW_SHOW);
  PumpFor(1000);  // the window is there before the program watches the keys

  std::printf(
      "presses  private KB  working set KB  handles  threads  requests/press  untranslated\n");
  Sample warm{};
  int untranslated = 0, requestsAtSample = 0;
  std::vector<double> popupMs;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (int press = 1; press <= presses; ++press) {
    const std::string n = std::to_string(press);
    LARGE_INTEGER pressed, shown;
    if (GetForegroundWindow() != owner) {
      SetForegroundWindow(owner);
      PumpFor(200);  // the program sees that it lost the foreground
    }
    QueryPerformanceCounter(&pressed);
    Press(owner, L"soak-" + std::wstring(n.begin(), n.end()) + L" good morning");
    const std::wstring id(n.begin(), n.end());
    bool seen = false;
    // The first press on a blocked host waits out Google's whole budget.
    for (int waited = 0; waited < (blocked ? 45000 : 10000) && !seen; waited += 5) {
      PumpFor(5);
      const std::wstring text = ResultText(quick);
      const bool google = text.find(L"\nG-" + id + L"\r") != std::wstring::npos;
      const std::wstring icibaEnd =
          mix.IcibaRefused(press) ? L"\n\x4f60\x597d\xff0c\x4e16\x754c" : L"\nI-" + id;
      const bool iciba =
          text.size() >= icibaEnd.size() &&
          text.compare(text.size() - icibaEnd.size(), icibaEnd.size(), icibaEnd) == 0;
      // A hostile answer leaves Google's part empty; iciba's part still shows this press.
      seen = iciba && (google || blocked || slowGoogle ||
                       (mix.HostileForGoogle(press) && !mix.IcibaRefused(press)));
    }
    QueryPerformanceCounter(&shown);
    // From the C going down (30 ms into the press).
    if (seen)
      popupMs.push_back(1000.0 * (shown.QuadPart - pressed.QuadPart) / frequency.QuadPart - 30);
    if (!seen && ++untranslated <= 10) {
      const std::wstring text = ResultText(quick);
      std::fprintf(stderr, "soak: press %d untranslated; the window shows %s\n", press,
                   std::string(text.begin(), text.end()).c_str());
      for (const SeenRequest& request : server.requests())
        std::fprintf(stderr, "  seen: %.60s (press %d)\n", request.target.c_str(),
                     PressOf(request));
    }
    if (WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0) {
      std::fprintf(stderr, "soak: talvo.exe ended at press %d\n", press);
      return 1;
    }
    if (press % every == 0 || press == kWarmUpPresses) {
      Sleep(300);  // the press's thread ends
      const Sample now = Measure(program.hProcess, program.dwProcessId);
      if (press == kWarmUpPresses) warm = now;
      const int sent = requests.load();
      if (press % every == 0)
        std::printf("%7d  %10zu  %14zu  %7lu  %7d  %14.2f  %12d\n", press, now.privateBytes / 1024,
                    now.workingSet / 1024, now.handles, now.threads,
                    double(sent - requestsAtSample) / every, untranslated);
      if (press % every == 0) requestsAtSample = sent;
      std::fflush(stdout);
      server.ForgetRequests();
    }
  }
  const Sample end = Measure(program.hProcess, program.dwProcessId);
  TerminateProcess(program.hProcess, 0);
  WaitForSingleObject(program.hProcess, 5000);
  CloseHandle(program.hThread);
  CloseHandle(program.hProcess);
  DestroyWindow(owner);

  bool flat = true;
  if (presses > kWarmUpPresses) {
    flat = end.privateBytes <= warm.privateBytes + kMemoryMargin &&
           end.handles <= warm.handles + kHandleMargin;
    std::printf("after warm-up (press %d to %d): private %+ld KB, handles %+ld\n", kWarmUpPresses,
                presses, long(end.privateBytes / 1024) - long(warm.privateBytes / 1024),
                long(end.handles) - long(warm.handles));
  }
  if ((blocked || slowGoogle) && popupMs.size() > 1) {
    std::vector<double> later(popupMs.begin() + 1, popupMs.end());
    std::sort(later.begin(), later.end());
    const auto at = [&](double q) {
      return later[static_cast<std::size_t>(q * (later.size() - 1))];
    };
    std::printf("%s Google: first press %.0f ms; later presses p50 %.0f ms, p95 %.0f ms\n",
                blocked ? "blocked" : "slow", popupMs.front(), at(0.5), at(0.95));
  }
  std::printf("%d passed, %d failed\n", presses - untranslated, untranslated);
  return untranslated == 0 && flat ? 0 : 1;
}
