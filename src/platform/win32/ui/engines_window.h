// The engines window as Win32 controls; what a click does is EnginesWindow's.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/win32/ui/deliveries.h"
#include "ui/engines_window.h"

namespace talvo {

class Win32EnginesWindow final : public EnginesView {
 public:
  static constexpr int kListId = 1301, kUpId = 1302, kDownId = 1303, kShownId = 1304,
                       kNameLabelId = 1305, kNameId = 1306, kProviderLabelId = 1307,
                       kProviderId = 1308, kBaseUrlLabelId = 1309, kBaseUrlId = 1310,
                       kModelLabelId = 1311, kModelId = 1312, kKeyLabelId = 1313, kKeyId = 1314,
                       kSecretLabelId = 1315, kSecretId = 1316, kTestId = 1317, kResultId = 1318,
                       kNoteId = 1319, kSaveId = 1320;

  Win32EnginesWindow(EngineSet& engines, EngineStorage& storage);
  ~Win32EnginesWindow() override;

  // Opens the window, or brings back the one that is open.
  void Open();
  HWND hwnd() const { return hwnd_; }
  // The window procedure (win::ObjectProc) hands every message here.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void ShowList(const std::vector<Text>& lines, int selected) override;
  void ShowFields(const EngineFields& fields) override;
  EngineFields ReadFields() override;
  void SetNote(const Text& note) override;
  void SetTestResult(const Text& text) override;
  void SetTestButton(bool enabled) override;
  void Deliver(std::function<void()> done) override;

 private:
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

  EnginesWindow logic_;
  HWND hwnd_ = nullptr;
  bool filling_ = false;
  win::Deliveries deliveries_;  // work handed to the window's thread (Deliver)
};

}  // namespace talvo
