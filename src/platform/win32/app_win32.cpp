#include "platform/win32/app_win32.h"

#include "platform/win32/com_services.h"

namespace talvo {

Win32App::Win32App(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
                   std::function<void(int)> exitProgram, Endpoints endpoints)
    : scripts_(MakeScriptControlEngine()),
      http_(MakeXmlHttpClient()),
      view_(clipboard_),
      core_({*scripts_, *http_, clipboard_, hotkeys, copyPending, std::move(exitProgram),
             std::move(endpoints)},
            view_, *this) {}

Win32App::~Win32App() = default;

bool Win32App::Load() {
  return view_.Create(core_.quickWindow);
}

void Win32App::OpenSettings() {}

void Win32App::OpenTranslator() {}

}  // namespace talvo
