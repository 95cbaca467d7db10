#include "platform/win32/app_win32.h"

#include "platform/win32/com_services.h"

namespace talvo {

Win32App::Win32App(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
                   std::function<void(int)> exitProgram, Endpoints endpoints)
    : scripts_(MakeScriptControlEngine()),
      http_(MakeXmlHttpClient()),
      google_(endpoints.google, *scripts_, *http_),
      iciba_(endpoints.iciba, *scripts_, *http_),
      view_(clipboard_),
      flow_({clipboard_, view_, [this](const Text& t) { return google_.GoogleTranslate(t); },
             [this](const Text& t) { return iciba_.IcibaTranslate(t); }, copyPending}),
      logic_(view_, hotkeys, flow_, *this, std::move(exitProgram)) {}

Win32App::~Win32App() = default;

bool Win32App::Load() {
  return view_.Create(logic_);
}

void Win32App::OpenSettings() {}

void Win32App::OpenTranslator() {}

}  // namespace talvo
