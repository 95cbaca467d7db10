#include "ui/history_window.h"

#include <algorithm>

#include "app/history/word_book_export.h"
#include "text/utf8.h"
#include "ui/texts.h"

namespace talvo {

namespace {

// The first line of a text, cut to `characters` characters.
std::string Start(const std::string& utf8, std::size_t characters) {
  const std::string line = utf8.substr(0, utf8.find_first_of("\r\n"));
  const std::string cut = FirstCharacters(line, characters);
  return cut.size() < line.size() ? cut + "…" : line;
}

std::string Crlf(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) out += '\r';
    out += utf8[i];
  }
  return out;
}

}  // namespace

Text HistoryListLine(const history::Entry& entry, const std::string& when) {
  std::string line = when + "  " + Start(entry.source, 30);
  if (!entry.results.empty()) line += "  →  " + Start(entry.results.front().text, 30);
  if (entry.bookAt) line = "★ " + line;
  return FromUtf8(line);
}

Text HistoryEntryText(const history::Entry& entry) {
  std::string text = entry.source;
  for (const history::EngineResult& result : entry.results)
    text += "\n\n" + result.heading + "\n" + result.text;
  return FromUtf8(Crlf(text));
}

void HistoryWindow::OnCreate() {
  if (!parts_.store)
    view_.SetStatus(FromUtf8(texts::kNoHistory));
  else if (parts_.setAside)
    view_.SetStatus(FromUtf8(texts::kHistorySetAside));
  else if (parts_.recording && !parts_.recording())
    view_.SetStatus(FromUtf8(texts::kNotRecording));
  Reload(0);
}

void HistoryWindow::Reload(std::int64_t keep) {
  entries_.clear();
  if (parts_.store) {
    const std::string needle = ToUtf8(view_.SearchText());
    // The word book is listed whole; the history, its newest entries.
    entries_ = bookOnly_ ? parts_.store->Search(needle, 1'000'000, history::Store::Scope::Book)
                         : parts_.store->Search(needle, kListed);
  }
  std::vector<Text> lines;
  selected_ = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const history::Entry& entry = entries_[i];
    const std::int64_t at = bookOnly_ ? entry.bookAt : entry.at;
    lines.push_back(HistoryListLine(entry, parts_.formatTime ? parts_.formatTime(at) : ""));
    if (entry.id == keep) selected_ = static_cast<int>(i);
  }
  if (selected_ < 0 && !entries_.empty()) selected_ = 0;
  view_.ShowList(lines, selected_);
  if (bookOnly_ && entries_.empty() && parts_.store) view_.SetStatus(FromUtf8(texts::kBookEmpty));
  ShowSelected();
}

const history::Entry* HistoryWindow::Selected() const {
  return selected_ >= 0 && static_cast<std::size_t>(selected_) < entries_.size()
             ? &entries_[static_cast<std::size_t>(selected_)]
             : nullptr;
}

void HistoryWindow::ShowSelected() {
  const history::Entry* entry = Selected();
  view_.EnableEntryButtons(entry != nullptr);
  view_.ShowEntry(entry ? HistoryEntryText(*entry) : Text());
  view_.ShowNote(entry ? FromUtf8(entry->note) : Text(), entry && entry->bookAt);
  view_.SetBookButton(FromUtf8(entry && entry->bookAt ? texts::kRemoveFromBook : texts::kAddToBook),
                      entry != nullptr);
}

void HistoryWindow::OnSearch() {
  Reload(0);
}

void HistoryWindow::OnBookOnly(bool bookOnly) {
  bookOnly_ = bookOnly;
  Reload(0);
}

void HistoryWindow::OnSelect(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
  selected_ = index;
  ShowSelected();
}

void HistoryWindow::OnCopy() {
  if (const history::Entry* entry = Selected()) {
    view_.CopyText(HistoryEntryText(*entry));
    view_.SetStatus(FromUtf8(texts::kCopied));
  }
}

void HistoryWindow::OnTranslateAgain() {
  if (const history::Entry* entry = Selected(); entry && parts_.translateAgain)
    parts_.translateAgain(FromUtf8(entry->source));
}

void HistoryWindow::OnDelete() {
  const history::Entry* entry = Selected();
  if (!entry || !parts_.store) return;
  // The next entry down takes the removed one's place (the one above at the end).
  const auto at = static_cast<std::size_t>(selected_);
  const std::int64_t next = at + 1 < entries_.size() ? entries_[at + 1].id
                            : at > 0                 ? entries_[at - 1].id
                                                     : 0;
  parts_.store->Remove(entry->id);
  Reload(next);
}

void HistoryWindow::OnToggleBook() {
  const history::Entry* entry = Selected();
  if (!entry || !parts_.store) return;
  const std::int64_t id = entry->id;
  parts_.store->SetInBook(id, entry->bookAt == 0, parts_.nowMs ? parts_.nowMs() : 1);
  Reload(id);
}

void HistoryWindow::OnSaveNote() {
  const history::Entry* entry = Selected();
  if (!entry || !entry->bookAt || !parts_.store) return;
  const std::int64_t id = entry->id;
  parts_.store->SetNote(id, ToUtf8(view_.NoteText()));
  Reload(id);
}

void HistoryWindow::OnClear() {
  if (!parts_.store || !view_.Confirm(FromUtf8(texts::kConfirmClear))) return;
  parts_.store->Clear();
  Reload(0);
}

void HistoryWindow::Export(const std::string& bytes, const char* name, const char* filter) {
  const Text path = view_.AskSavePath(FromUtf8(name), FromUtf8(filter));
  if (path.empty()) return;
  const bool written = parts_.fs && parts_.fs->WriteWholeFile(path, bytes);
  view_.SetStatus(written ? FromUtf8(texts::kExported) + path : FromUtf8(texts::kExportFailed));
}

void HistoryWindow::OnExportAnki() {
  if (!parts_.store) return;
  Export(history::AnkiText(parts_.store->Book()), "生词本-Anki.txt", texts::kAnkiFilter);
}

void HistoryWindow::OnExportCsv() {
  if (!parts_.store) return;
  Export(history::SpreadsheetCsv(parts_.store->Book(), parts_.formatTime), "生词本.csv",
         texts::kCsvFilter);
}

}  // namespace talvo
