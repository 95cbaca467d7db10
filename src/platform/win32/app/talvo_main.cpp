// The Windows program.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <vector>

#include "app/engine_settings.h"
#include "app/startup.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "platform/win32/app/app.h"
#include "platform/win32/app/single_instance.h"
#include "platform/win32/system/codepage.h"
#include "platform/win32/system/keys.h"

namespace {

void RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The arguments after the program's name, in the process's code page.
std::vector<talvo::Text> Arguments() {
  std::vector<talvo::Text> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(talvo::Narrow(wide[i], CP_ACP));
  LocalFree(wide);
  return args;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything else: a second copy would poll the keyboard too and translate every
  // copy twice. It shows the running program's window instead and ends.
  const talvo::SingleInstance instance;
  if (!instance.first()) {
    talvo::ShowRunningInstance(5000);
    return 0;
  }
  std::unique_ptr<talvo::Win32App> app;
  talvo::Program program({
      .keys = talvo::Win32KeyState(),
      .timer = talvo::Win32ThreadTimer(),
      .threads = talvo::SystemThreads(),
      .fileSystem = talvo::SystemFileSystem(),
      .prepareProcess = talvo::PrepareProcess,
      .endProcess = talvo::EndProcessNow,
      .fatalMessage =
          [](const talvo::Text& caption, const talvo::Text& message) {
            MessageBoxA(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
          },
  });
  const int rc = program.Start(
      [&app](talvo::Program& p) {
        // The user's choice of engines, as the last run saved it.
        talvo::EngineStorage storage{&talvo::SystemFileSystem(), &talvo::SystemSecretStore(),
                                     p.dataFolder()};
        storage.loaded =
            talvo::LoadEngineChoices(*storage.fs, *storage.secrets, storage.dataFolder);
        app = std::make_unique<talvo::Win32App>(
            p.hotkeys(), p.copyPending, [&p](int code) { p.ExitProgram(code); },
            talvo::EndpointsFromArguments(Arguments()), nullptr, std::move(storage));
        return app->Load();
      },
      RunMessageLoop);
  program.ExitProgram(rc);
}
