#include "platform/linux/app_linux.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "platform/linux/curl_http.h"
#include "platform/linux/duktape_engine.h"

namespace talvo {

LinuxApp::LinuxApp(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
                   std::function<void(int)> exitProgram, Endpoints endpoints, UrlOpener openUrl)
    : scripts_(MakeDuktapeEngine()),
      http_(MakeCurlHttpClient()),
      core_({*scripts_, *http_, clipboard_, hotkeys, copyPending, std::move(exitProgram),
             std::move(endpoints)},
            view_, *this),
      settings_(view_),
      translator_(
          hotkeys, core_.flow,
          [this](const Text& text) { return core_.google.GoogleTranslate(text); },
          [this](const Text& text) { return core_.iciba.IcibaTranslate(text); },
          std::move(openUrl)) {
  // Log-off or shut-down: the window hides and the session manager is told no.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &view_,
                   [this](QSessionManager& manager) {
                     if (!core_.quickWindow.OnCloseRequest() && manager.allowsInteraction())
                       manager.cancel();
                   });
}

LinuxApp::~LinuxApp() = default;

void LinuxApp::Load() {
  view_.Create(core_.quickWindow);
}

void LinuxApp::OpenSettings() {
  settings_.Open();
}

void LinuxApp::OpenTranslator() {
  translator_.Open();
}

}  // namespace talvo
