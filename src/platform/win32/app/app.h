// The Windows program's parts, put together. The program uses the real services; tests
// pass loopback endpoints.
#pragma once

#include <memory>

#include "platform/win32/system/clipboard.h"
#include "platform/win32/ui/engines_window.h"
#include "platform/win32/ui/history_window.h"
#include "platform/win32/ui/quick_window.h"
#include "platform/win32/ui/settings_window.h"
#include "platform/win32/ui/translator_window.h"
#include "ui/app_core.h"

namespace talvo {

class Win32App final : public WindowOpener {
 public:
  Win32App(Hotkeys& hotkeys, std::atomic<std::int32_t>& copyPending,
           std::function<void(int)> exitProgram, Endpoints endpoints = {},
           UrlOpener openUrl = nullptr, EngineStorage storage = {});
  ~Win32App() override;

  // Loads QuickWindow; false when it cannot be created.
  bool Load();
  HWND quickWindow() const { return view_.hwnd(); }
  HWND settingsWindow() const { return settings_.hwnd(); }
  HWND translatorWindow() const { return translator_.hwnd(); }
  HWND enginesWindow() const { return engines_.hwnd(); }
  HWND historyWindow() const { return history_.hwnd(); }
  AppCore& core() { return core_; }

  void OpenSettings() override;
  void OpenTranslator() override;
  void OpenEngines() override;
  void OpenHistory() override;

 private:
  std::unique_ptr<ScriptEngine> scripts_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Crypto> crypto_;
  Win32Clipboard clipboard_;
  Win32QuickWindow view_;
  AppCore core_;
  Win32SettingsWindow settings_;
  Win32TranslatorWindow translator_;
  Win32EnginesWindow engines_;
  Win32HistoryWindow history_;
};

}  // namespace talvo
