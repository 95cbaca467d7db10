#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/win32/ui/deliveries.h"
#include "ui/translator_window.h"

namespace talvo {

using UrlOpener = std::function<void(const Text& url)>;

// The shell's "open" verb: the default browser gets the URL.
void ShellOpenUrl(const Text& url);

// TranslatorWindow on Win32: created afresh at every open, destroyed when closed. The
// object lives on, so that a Translate still in its wait can find that its window is gone.
class Win32TranslatorWindow final : public TranslatorView {
 public:
  static constexpr int kInputId = 1201, kHintId = 1202, kEngineId = 1203, kButtonId = 1204,
                       kWebSitesId = 1205, kResultId = 1206;

  Win32TranslatorWindow(Hotkeys& hotkeys, ClipboardFlow& flow,
                        std::function<std::vector<FlowSection>()> engines, UrlOpener openUrl);
  ~Win32TranslatorWindow() override;

  // Opens the window, or brings back the one that is open.
  void Open();
  HWND hwnd() const { return hwnd_; }
  // The window procedure (win::ObjectProc) hands every message here.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  Text InputText() override;
  int EngineIndex() override;
  void SetEngineNames(const std::vector<Text>& names) override;
  Text ResultText() override;
  void SetResultText(const Text& text) override;
  void AppendResultText(const Text& text) override;
  void SetButton(const Text& caption, bool enabled) override;
  void ShowMessage(const Text& text) override;
  void OpenUrl(const Text& url) override { openUrl_(url); }
  bool WaitDispatching(int ms) override;
  void Deliver(std::function<void()> done) override;

 private:
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

  TranslatorWindow logic_;
  UrlOpener openUrl_;
  HWND hwnd_ = nullptr;
  win::Deliveries deliveries_;  // work handed to the window's thread (Deliver)
};

}  // namespace talvo
