#include "platform/win32/ui/history_window.h"

#include <commdlg.h>

#include <cstring>

#include "platform/win32/system/codepage.h"
#include "platform/win32/ui/control_keys.h"
#include "platform/win32/ui/window_util.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr char kClassName[] = "TalvoHistoryWindow";
using W = Win32HistoryWindow;
constexpr int kFont = kInterfaceFont;
constexpr LayoutItem kItems[] = {
    {W::kSearchLabelId, {8, 12, 40, 24}, kFont},    {W::kSearchId, {52, 8, 480, 26}, kFont},
    {W::kBookOnlyId, {544, 8, 200, 26}, kFont},     {W::kListId, {8, 42, 360, 320}, kFont},
    {W::kEntryId, {376, 42, 368, 284}, kFont},      {W::kNoteLabelId, {376, 338, 40, 24}, kFont},
    {W::kNoteId, {420, 334, 236, 26}, kFont},       {W::kSaveNoteId, {664, 333, 80, 28}, kFont},
    {W::kCopyId, {8, 372, 76, 30}, kFont},          {W::kAgainId, {90, 372, 88, 30}, kFont},
    {W::kDeleteId, {184, 372, 76, 30}, kFont},      {W::kBookId, {266, 372, 102, 30}, kFont},
    {W::kExportAnkiId, {456, 372, 104, 30}, kFont}, {W::kExportCsvId, {566, 372, 86, 30}, kFont},
    {W::kClearId, {658, 372, 86, 30}, kFont},       {W::kStatusId, {8, 410, 736, 40}, kFont},
};
constexpr WindowLayout kLayout{752, 456, kItems};

}  // namespace

Win32HistoryWindow::~Win32HistoryWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Win32HistoryWindow::Open() {
  if (hwnd_) return win::Reactivate(hwnd_);
  HWND hwnd = win::CreateCentredWindow(kClassName, win::ObjectProc<Win32HistoryWindow>,
                                       texts::kHistoryTitle, kLayout, nullptr, this);
  if (!hwnd) return;
  const int dpi = win::WindowDpi(hwnd);
  // Each control with its class, caption and style, in the window's tab order; each caption
  // right before its field, so that a screen reader names the field by it.
  struct Made {
    const char* cls;
    const char* caption;
    DWORD style;
    bool edged;
  };
  constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
  constexpr DWORD kField = ES_AUTOHSCROLL | WS_TABSTOP;
  const Made made[] = {
      {"STATIC", texts::kSearchLabel, SS_LEFT, false},
      {"EDIT", "", kField, true},
      {"BUTTON", texts::kBookOnly, BS_AUTOCHECKBOX | WS_TABSTOP, false},
      {"LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, true},
      {"EDIT", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, true},
      {"STATIC", texts::kNoteLabel, SS_LEFT, false},
      {"EDIT", "", kField, true},
      {"BUTTON", texts::kSaveNote, kButton, false},
      {"BUTTON", texts::kCopyButton, kButton, false},
      {"BUTTON", texts::kTranslateAgain, kButton, false},
      {"BUTTON", texts::kDeleteButton, kButton, false},
      {"BUTTON", texts::kAddToBook, kButton, false},
      {"BUTTON", texts::kExportAnki, kButton, false},
      {"BUTTON", texts::kExportCsv, kButton, false},
      {"BUTTON", texts::kClearHistory, kButton, false},
      {"STATIC", "", SS_LEFT, false},
  };
  static_assert(std::size(made) == std::size(kItems));
  for (std::size_t i = 0; i < std::size(kItems); ++i)
    win::HandleControlKeys(win::Control(hwnd, made[i].cls, FromUtf8(made[i].caption), made[i].style,
                                        kItems[i], dpi, made[i].edged ? WS_EX_CLIENTEDGE : 0));
  hwnd_ = hwnd;
  logic_ = std::make_unique<HistoryWindow>(*this, parts_());
  logic_->OnCreate();
  ShowWindow(hwnd_, SW_SHOW);
  SetFocus(Item(kSearchId));
}

void Win32HistoryWindow::ShowList(const std::vector<Text>& lines, int selected) {
  filling_ = true;
  win::FillListBox(Item(kListId), lines, selected);
  filling_ = false;
}

void Win32HistoryWindow::ShowEntry(const Text& text) {
  SetWindowTextA(Item(kEntryId), text.c_str());
}

Text Win32HistoryWindow::SearchText() {
  Text text = win::WindowText(Item(kSearchId));
  const auto start = text.find_first_not_of(' ');
  return start == Text::npos ? Text() : text.substr(start, text.find_last_not_of(' ') - start + 1);
}

void Win32HistoryWindow::ShowNote(const Text& note, bool editable) {
  filling_ = true;
  SetWindowTextA(Item(kNoteId), note.c_str());
  filling_ = false;
  EnableWindow(Item(kNoteId), editable);
  EnableWindow(Item(kSaveNoteId), editable);
}

Text Win32HistoryWindow::NoteText() {
  return win::WindowText(Item(kNoteId));
}

void Win32HistoryWindow::SetBookButton(const Text& caption, bool enabled) {
  SetWindowTextA(Item(kBookId), caption.c_str());
  EnableWindow(Item(kBookId), enabled);
}

void Win32HistoryWindow::EnableEntryButtons(bool enabled) {
  for (const int id : {kCopyId, kAgainId, kDeleteId}) EnableWindow(Item(id), enabled);
}

void Win32HistoryWindow::SetStatus(const Text& status) {
  SetWindowTextA(Item(kStatusId), status.c_str());
}

bool Win32HistoryWindow::Confirm(const Text& question) {
  return MessageBoxA(hwnd_, question.c_str(), FromUtf8(texts::kHistoryTitle).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Win32HistoryWindow::CopyText(const Text& text) {
  // As Unicode text, which the system converts for programs that ask for another format.
  const std::wstring wide = Widen(text, CP_ACP);
  if (!OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
    if (void* bytes = GlobalLock(memory)) {
      std::memcpy(bytes, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

Text Win32HistoryWindow::AskSavePath(const Text& suggestedName, const Text& filter) {
  // The filter as the dialog takes it: its name, its pattern, each ended by a null.
  const std::size_t open = filter.rfind('('), close = filter.rfind(')');
  const Text pattern =
      open != Text::npos && close > open ? filter.substr(open + 1, close - open - 1) : Text("*.*");
  const Text filters = filter + '\0' + pattern + '\0' + '\0';
  char path[MAX_PATH * 4] = {};
  std::strncpy(path, suggestedName.c_str(), sizeof path - 1);
  const Text extension = pattern.size() > 2 ? pattern.substr(2) : Text();
  const Text title = FromUtf8(texts::kHistoryTitle);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = filters.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof path;
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  return GetSaveFileNameA(&dialog) ? Text(path) : Text();
}

bool Win32HistoryWindow::Command(int id, int code) {
  if (!logic_) return false;
  if (id == kSearchId && code == EN_CHANGE) {
    logic_->OnSearch();  // each letter typed searches again: a search takes milliseconds
    return true;
  }
  if (id == kListId && code == LBN_SELCHANGE) {
    logic_->OnSelect(static_cast<int>(SendMessageA(Item(kListId), LB_GETCURSEL, 0, 0)));
    return true;
  }
  if (code != BN_CLICKED) return false;
  switch (id) {
    case kBookOnlyId:
      logic_->OnBookOnly(SendMessageA(Item(kBookOnlyId), BM_GETCHECK, 0, 0) == BST_CHECKED);
      return true;
    case kCopyId:
      logic_->OnCopy();
      return true;
    case kAgainId:
      logic_->OnTranslateAgain();
      return true;
    case kDeleteId:
      logic_->OnDelete();
      return true;
    case kBookId:
      logic_->OnToggleBook();
      return true;
    case kSaveNoteId:
      logic_->OnSaveNote();
      return true;
    case kExportAnkiId:
      logic_->OnExportAnki();
      return true;
    case kExportCsvId:
      logic_->OnExportCsv();
      return true;
    case kClearId:
      logic_->OnClear();
      return true;
  }
  return false;
}

LRESULT Win32HistoryWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (!filling_ && Command(LOWORD(wParam), HIWORD(wParam))) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      return win::OnButtonFace(wParam, RGB(0, 0, 0));
    case WM_DPICHANGED:
      win::OnDpiChanged(hwnd_, kLayout, wParam, lParam);
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(hwnd_, message, wParam, lParam);
      hwnd_ = nullptr;
      logic_.reset();
      return result;
    }
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace talvo
