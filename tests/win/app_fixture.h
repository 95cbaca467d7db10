// The Windows program's parts under Wine with loopback services: helpers and the fixture
// that the window tests share.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard_put.h"
#include "platform/folders.h"
#include "platform/secrets.h"
#include "platform/threads.h"
#include "platform/win32/app/app.h"
#include "platform/win32/system/codepage.h"
#include "platform/win32/system/keys.h"
#include "platform/win32/ui/window_util.h"
#include "support/counting_threads.h"
#include "support/keyed_fake.h"
#include "support/line_doors_fake.h"
#include "support/loopback_server.h"
#include "support/native_paths.h"
#include "support/service_doors.h"

namespace talvo::testing {

template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

using win::WindowText;

// UTF-16 of a UTF-8 literal, and a window's text as the user sees it (whatever the program's
// code page).
inline std::wstring Wide(std::string_view utf8) {
  return Widen(utf8, CP_UTF8);
}
inline std::wstring WideText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), text.size())));
  return text;
}

// How many characters of a control's own text its font has no glyph for.
inline int MissingGlyphs(HWND control) {
  const std::wstring text = WideText(control);
  HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  int missing = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (glyphs[i] == 0xffff && text[i] != L'\r' && text[i] != L'\n') ++missing;
  return missing;
}

// Copies text as programs do: as Unicode text, which the system converts for those that ask
// for another format.
inline void PutOnClipboard(HWND owner, const Text& text, bool secret = false) {
  const std::wstring wide = Widen(text, CP_ACP);
  const DWORD mark = 0;
  const ClipboardItem secretMark = {
      RegisterClipboardFormatA("ExcludeClipboardContentFromMonitorProcessing"), &mark, sizeof mark};
  if (secret)
    PutOnClipboard(owner, {UnicodeItem(wide), secretMark});
  else
    PutOnClipboard(owner, {UnicodeItem(wide)});
}

// Runs a program beside the test program, dispatching this thread's messages while it runs;
// its exit code, -1 when it did not end in time, -2 when it could not start.
inline int RunBeside(const std::string& program, const std::string& arguments, DWORD timeoutMs) {
  std::string command = "\"" + SiblingPath(program) + "\" " + arguments;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return -2;
  const bool ended =
      PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ended ? static_cast<int>(code) : -1;
}

// Ctrl+C in another application, which copies the text (if any) as C goes down; with
// afterMs, 0 when that application still has the foreground that long after the keys, 3 when
// it lost it. Keys alone (the focus left where it is) with keysOnly.
inline int SendCtrlC(const Text& copied = {}, int afterMs = 0, bool keysOnly = false) {
  std::string text = keysOnly ? "=" : "-";
  if (!copied.empty()) {
    text.clear();
    for (const wchar_t c : Widen(copied, CP_ACP)) {
      char unit[8];
      std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
      text += unit;
    }
  }
  const int code =
      RunBeside("send_ctrl_c.exe", "100 " + text + " " + std::to_string(afterMs), 60000);
  EXPECT_NE(code, -2) << "send_ctrl_c.exe did not start";
  return code;
}

class AppWine : public ::testing::Test {
 protected:
  AppWine()
      : server_([this](const SeenRequest& request) {
          if (duringRequest_) duringRequest_();
          if (auto keyed = KeyedServices(request)) return *keyed;
          if (silent_) return Answer{200, "text/plain", ""};
          if (jsonDoorsOnly_) return jsonDoors_.Serve(request);
          if (!IsIcibaDoor(request.target)) Sleep(static_cast<DWORD>(googleDelayMs_.load()));
          if (oldDoorsClosed_ && IsOldDoor(request.target))
            return Answer{403, "text/html", "<html><body>Forbidden</body></html>"};
          if (request.target.rfind("/index.php?c=trans", 0) == 0) return IcibaSignedAnswer();
          if (request.target.rfind("/ajax.php", 0) == 0)
            return Answer{200, "application/json", R"({"content":{"out":"你好<br/>"}})"};
          return Answer{200, "application/json", R"([[["谷歌结果","hello",null,null,1]]])"};
        }),
        app_(
            SharedHotkeys(), copyPending_, [this](int code) { exits_.push_back(code); },
            {AllAt({"http", "127.0.0.1", server_.port()}),
             AllAt({"http", "127.0.0.1", server_.port()}), false,
             Endpoint{"http", "127.0.0.1", server_.port()}},
            [this](const Text& url) { urls_.push_back(url); },
            EngineStorage{&SystemFileSystem(), &SystemSecretStore(), dataFolder_}) {
    jsonDoors_.googleRpcOpen = false;
    jsonDoors_.signAnyTime = true;
  }

  void TearDown() override {
    // Translations still under way touch the windows: they end before the windows go.
    PumpUntil([] { return Threads().running() == 0; }, 5000);
  }

  HWND ResultBox() { return GetDlgItem(app_.quickWindow(), Win32QuickWindow::kResultBoxId); }
  bool Topmost() { return GetWindowLongA(app_.quickWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST; }

  std::atomic<bool> silent_{false};          // every answer empty
  std::atomic<bool> oldDoorsClosed_{false};  // both services' old requests refused
  std::atomic<int> googleDelayMs_{0};        // Google alone slow
  // Only translateHtml and iciba's fy/batch answer: every door before them is refused.
  std::atomic<bool> jsonDoorsOnly_{false};
  LineDoorsFake jsonDoors_;
  // Runs on the service's thread while a request waits for its answer; set it only while
  // no translation is under way.
  std::function<void()> duringRequest_;
  LoopbackServer server_;
  // The poll timer is never stopped, so every test's window registers its routines in one
  // table, which outlives them all.
  static CountingThreads& Threads() {
    static CountingThreads threads;
    return threads;
  }
  static Hotkeys& SharedHotkeys() {
    static Hotkeys hotkeys(Win32KeyState(), Win32ThreadTimer(), Threads());
    return hotkeys;
  }

  std::atomic<std::int32_t> copyPending_{0};
  std::vector<int> exits_;
  std::vector<Text> urls_;  // what would have gone to the browser
  // The program's data folder: a fresh one for each test.
  Text dataFolder_ = NewDataFolder();
  Win32App app_;

 private:
  static Text NewDataFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int made = 0;
    const Text folder = Text(base) + "talvo-" + std::to_string(GetCurrentProcessId()) + "-" +
                        std::to_string(GetTickCount64()) + "-" + std::to_string(++made) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
  }
};

}  // namespace talvo::testing
