// The history window as Qt widgets; what a click does is HistoryWindow's.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "ui/history_window.h"

namespace talvo {

class QtHistoryWindow final : public QWidget, public HistoryView {
 public:
  explicit QtHistoryWindow(HistoryParts parts);

  // Opens the window afresh (the newest entries), or brings back the one that is open.
  void Open();

  QLineEdit* search() const { return search_; }
  QCheckBox* bookOnly() const { return bookOnly_; }
  QListWidget* list() const { return list_; }
  QPlainTextEdit* entry() const { return entry_; }
  QLineEdit* note() const { return note_; }
  QPushButton* copy() const { return copy_; }
  QPushButton* again() const { return again_; }
  QPushButton* remove() const { return remove_; }
  QPushButton* book() const { return book_; }
  QPushButton* saveNote() const { return saveNote_; }
  QPushButton* clear() const { return clear_; }
  QPushButton* exportAnki() const { return exportAnki_; }
  QPushButton* exportCsv() const { return exportCsv_; }
  QLabel* status() const { return status_; }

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
  HistoryWindow logic_;
  QLineEdit* search_;
  QCheckBox* bookOnly_;
  QListWidget* list_;
  QPlainTextEdit* entry_;
  QLineEdit* note_;
  QPushButton *copy_, *again_, *remove_, *book_, *saveNote_, *clear_, *exportAnki_, *exportCsv_;
  QLabel* status_;
  bool filling_ = false;  // the logic fills the list: its signals are not the user's
};

}  // namespace talvo
