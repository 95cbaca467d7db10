// The Linux program's parts, put together. The program uses the real services; tests pass
// loopback endpoints.
#pragma once

#include <memory>

#include "platform/linux/qt/clipboard.h"
#include "platform/linux/qt/engines_window.h"
#include "platform/linux/qt/history_window.h"
#include "platform/linux/qt/quick_window.h"
#include "platform/linux/qt/settings_window.h"
#include "platform/linux/qt/translator_window.h"
#include "ui/app_core.h"

namespace talvo {

class LinuxApp final : public WindowOpener {
 public:
  // On the user-interface thread, with the QApplication made.
  LinuxApp(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
           std::function<void(int)> exitProgram, Endpoints endpoints = {},
           UrlOpener openUrl = nullptr, EngineStorage storage = {});
  ~LinuxApp() override;

  void Load();
  QtQuickWindow& quickWindow() { return view_; }
  Clipboard& clipboard() { return *clipboard_; }
  QtSettingsWindow& settingsWindow();
  QtTranslatorWindow& translatorWindow();
  QtEnginesWindow& enginesWindow();
  QtHistoryWindow& historyWindow();
  AppCore& core() { return core_; }

  // Another start of the program asked this one to show itself.
  void OnAnotherStart() { core_.quickWindow.OnAnotherStart(); }

  void OpenSettings() override;
  void OpenTranslator() override;
  void OpenEngines() override;
  void OpenHistory() override;

 private:
  std::unique_ptr<ScriptEngine> scripts_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Crypto> crypto_;
  std::unique_ptr<Clipboard> clipboard_;
  QtQuickWindow view_;
  AppCore core_;
  Hotkeys& hotkeys_;
  UrlOpener openUrl_;
  std::unique_ptr<QtSettingsWindow> settings_;
  std::unique_ptr<QtTranslatorWindow> translator_;
  std::unique_ptr<QtEnginesWindow> engines_;
  std::unique_ptr<QtHistoryWindow> history_;
};

}  // namespace talvo
