// The history window's logic: the translations kept, newest first, a search through them,
// one entry's texts in full, and what can be done with it (copy, translate again, delete,
// the word book and its note); the word book's exports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/history/history_store.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace talvo {

class HistoryView {
 public:
  virtual ~HistoryView() = default;
  // One line an entry; `selected` -1: none.
  virtual void ShowList(const std::vector<Text>& lines, int selected) = 0;
  virtual void ShowEntry(const Text& text) = 0;
  virtual Text SearchText() = 0;
  // The word book's note of the selected entry; editable only for an entry in the book.
  virtual void ShowNote(const Text& note, bool editable) = 0;
  virtual Text NoteText() = 0;
  virtual void SetBookButton(const Text& caption, bool enabled) = 0;
  // Whether the buttons that act on one entry can be used.
  virtual void EnableEntryButtons(bool enabled) = 0;
  virtual void SetStatus(const Text& status) = 0;
  virtual bool Confirm(const Text& question) = 0;
  virtual void CopyText(const Text& text) = 0;
  // Where to save the export; empty when the user cancelled.
  virtual Text AskSavePath(const Text& suggestedName, const Text& filter) = 0;
};

struct HistoryParts {
  history::Store* store = nullptr;  // none: nothing is kept
  bool setAside = false;            // the start kept an unreadable file aside
  std::function<bool()> recording;  // "保存翻译历史" is on
  FileSystem* fs = nullptr;         // where exports are written
  // Translates the text with the popup's engines, as a press does.
  std::function<void(const Text&)> translateAgain;
  // Local time of milliseconds since 1970, "2026-12-14 10:30".
  std::function<std::string(std::int64_t)> formatTime;
  std::function<std::int64_t()> nowMs;  // milliseconds since 1970
};

class HistoryWindow {
 public:
  // The most entries the list shows: a search narrows it down.
  static constexpr int kListed = 500;

  HistoryWindow(HistoryView& view, HistoryParts parts) : view_(view), parts_(std::move(parts)) {}

  void OnCreate();
  void OnSearch();  // the search text changed
  void OnBookOnly(bool bookOnly);
  void OnSelect(int index);
  void OnCopy();
  void OnTranslateAgain();
  void OnDelete();
  void OnToggleBook();
  void OnSaveNote();
  void OnClear();
  void OnExportAnki();
  void OnExportCsv();

 private:
  void Reload(std::int64_t keep);
  void ShowSelected();
  const history::Entry* Selected() const;
  void Export(const std::string& bytes, const char* name, const char* filter);

  HistoryView& view_;
  HistoryParts parts_;
  std::vector<history::Entry> entries_;  // as listed
  int selected_ = -1;
  bool bookOnly_ = false;
};

// An entry's line in the list: when, the text's start and the first result's.
Text HistoryListLine(const history::Entry& entry, const std::string& when);
// The entry's texts in full: the text, each engine's heading and result.
Text HistoryEntryText(const history::Entry& entry);

}  // namespace talvo
