// The history window as Win32 controls; what a click does is HistoryWindow's.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/history_window.h"

namespace talvo {

class Win32HistoryWindow final : public HistoryView {
 public:
  static constexpr int kSearchLabelId = 1401, kSearchId = 1402, kBookOnlyId = 1403, kListId = 1404,
                       kEntryId = 1405, kNoteLabelId = 1406, kNoteId = 1407, kSaveNoteId = 1408,
                       kCopyId = 1409, kAgainId = 1410, kDeleteId = 1411, kBookId = 1412,
                       kExportAnkiId = 1413, kExportCsvId = 1414, kClearId = 1415, kStatusId = 1416;

  explicit Win32HistoryWindow(std::function<HistoryParts()> parts) : parts_(std::move(parts)) {}
  ~Win32HistoryWindow() override;

  // Opens the window afresh (the newest entries), or brings back the one that is open.
  void Open();
  HWND hwnd() const { return hwnd_; }
  // The window procedure (win::ObjectProc) hands every message here.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void ShowList(const std::vector<Text>& lines, int selected) override;
  void ShowEntry(const Text& text) override;
  Text SearchText() override;
  void ShowNote(const Text& note, bool editable) override;
  Text NoteText() override;
  void SetBookButton(const Text& caption, bool enabled) override;
  void EnableEntryButtons(bool enabled) override;
  void SetStatus(const Text& status) override;
  bool Confirm(const Text& question) override;
  void CopyText(const Text& text) override;
  Text AskSavePath(const Text& suggestedName, const Text& filter) override;

 private:
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  bool Command(int id, int code);

  std::function<HistoryParts()> parts_;
  std::unique_ptr<HistoryWindow> logic_;  // made at each open, with the history as it is then
  HWND hwnd_ = nullptr;
  bool filling_ = false;
};

}  // namespace talvo
