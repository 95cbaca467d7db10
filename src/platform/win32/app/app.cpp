#include "platform/win32/app/app.h"

#include "platform/win32/com/com_services.h"
#include "platform/win32/net/cng_crypto.h"

namespace talvo {

Win32App::Win32App(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
                   std::function<void(int)> exitProgram, Endpoints endpoints, UrlOpener openUrl,
                   EngineStorage storage)
    : scripts_(MakeScriptControlEngine()),
      http_(MakeWindowsHttpClient()),
      crypto_(MakeCngCrypto()),
      view_(clipboard_),
      core_({*scripts_, *http_, *crypto_, clipboard_, hotkeys, copyPending, std::move(exitProgram),
             std::move(endpoints), std::move(storage)},
            view_, *this),
      settings_(view_, core_.HistorySwitchOf()),
      translator_(hotkeys, core_.flow, core_.Sections(), std::move(openUrl)),
      engines_(core_.engines, core_.storage),
      history_([this] { return core_.HistoryPartsOf(SystemFileSystem()); }) {}

Win32App::~Win32App() = default;

bool Win32App::Load() {
  return view_.Create(core_.quickWindow);
}

void Win32App::OpenSettings() {
  settings_.Open();
}

void Win32App::OpenTranslator() {
  translator_.Open();
}

void Win32App::OpenEngines() {
  engines_.Open();
}

void Win32App::OpenHistory() {
  history_.Open();
}

}  // namespace talvo
