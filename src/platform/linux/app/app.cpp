#include "platform/linux/app/app.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "platform/linux/net/curl_http.h"
#include "platform/linux/net/openssl_crypto.h"
#include "platform/linux/script/duktape_engine.h"

namespace talvo {

LinuxApp::LinuxApp(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
                   std::function<void(int)> exitProgram, Endpoints endpoints, UrlOpener openUrl,
                   EngineStorage storage)
    : scripts_(MakeDuktapeEngine()),
      http_(MakeCurlHttpClient()),
      crypto_(MakeOpenSslCrypto()),
      clipboard_(OpenSessionClipboard()),
      core_({*scripts_, *http_, *crypto_, *clipboard_, hotkeys, copyPending, std::move(exitProgram),
             std::move(endpoints), std::move(storage)},
            view_, *this),
      hotkeys_(hotkeys),
      openUrl_(std::move(openUrl)) {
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

// The secondary windows are made at their first open; an idle program need not hold them.
QtSettingsWindow& LinuxApp::settingsWindow() {
  if (!settings_) settings_ = std::make_unique<QtSettingsWindow>(view_, core_.HistorySwitchOf());
  return *settings_;
}

QtTranslatorWindow& LinuxApp::translatorWindow() {
  if (!translator_)
    translator_ =
        std::make_unique<QtTranslatorWindow>(hotkeys_, core_.flow, core_.Sections(), openUrl_);
  return *translator_;
}

QtEnginesWindow& LinuxApp::enginesWindow() {
  if (!engines_) engines_ = std::make_unique<QtEnginesWindow>(core_.engines, core_.storage);
  return *engines_;
}

QtHistoryWindow& LinuxApp::historyWindow() {
  if (!history_)
    history_ = std::make_unique<QtHistoryWindow>(core_.HistoryPartsOf(SystemFileSystem()));
  return *history_;
}

void LinuxApp::OpenHistory() {
  historyWindow().Open();
}

void LinuxApp::OpenEngines() {
  enginesWindow().Open();
}

void LinuxApp::OpenSettings() {
  settingsWindow().Open();
}

void LinuxApp::OpenTranslator() {
  translatorWindow().Open();
}

}  // namespace talvo
