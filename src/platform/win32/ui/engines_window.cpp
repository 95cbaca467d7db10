#include "platform/win32/ui/engines_window.h"

#include "platform/threads.h"
#include "platform/win32/ui/control_keys.h"
#include "platform/win32/ui/window_util.h"
#include "translate/keyed/chat.h"
#include "ui/texts.h"

namespace talvo {

namespace {

constexpr char kClassName[] = "TalvoEnginesWindow";
using W = Win32EnginesWindow;
constexpr int kFont = kInterfaceFont;
constexpr LayoutItem kItems[] = {
    {W::kListId, {8, 8, 200, 300}, kFont},
    {W::kUpId, {8, 314, 96, 28}, kFont},
    {W::kDownId, {112, 314, 96, 28}, kFont},
    {W::kShownId, {224, 8, 340, 24}, kFont},
    {W::kNameLabelId, {224, 40, 112, 24}, kFont},
    {W::kNameId, {340, 40, 224, 24}, kFont},
    {W::kProviderLabelId, {224, 72, 112, 24}, kFont},
    {W::kProviderId, {340, 72, 224, 200}, kFont},
    {W::kBaseUrlLabelId, {224, 104, 112, 24}, kFont},
    {W::kBaseUrlId, {340, 104, 224, 24}, kFont},
    {W::kModelLabelId, {224, 136, 112, 24}, kFont},
    {W::kModelId, {340, 136, 224, 24}, kFont},
    {W::kKeyLabelId, {224, 168, 112, 36}, kFont},
    {W::kKeyId, {340, 168, 224, 24}, kFont},
    {W::kSecretLabelId, {224, 208, 112, 24}, kFont},
    {W::kSecretId, {340, 208, 224, 24}, kFont},
    {W::kTestId, {224, 240, 96, 28}, kFont},
    {W::kResultId, {224, 274, 340, 68}, kFont},
    {W::kNoteId, {8, 352, 460, 52}, kFont},
    {W::kSaveId, {480, 360, 84, 32}, kFont},
};
constexpr WindowLayout kLayout{591, 452, kItems};

}  // namespace

Win32EnginesWindow::Win32EnginesWindow(EngineSet& engines, EngineStorage& storage)
    : logic_(*this, engines, storage, &SystemThreads()) {}

Win32EnginesWindow::~Win32EnginesWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Win32EnginesWindow::Open() {
  if (hwnd_) return win::Reactivate(hwnd_);
  HWND hwnd = win::CreateCentredWindow(kClassName, win::ObjectProc<Win32EnginesWindow>,
                                       texts::kEnginesTitle, kLayout, nullptr, this);
  if (!hwnd) return;
  const int dpi = win::WindowDpi(hwnd);
  const auto at = [](int id) -> const LayoutItem& {
    for (const LayoutItem& item : kItems)
      if (item.id == id) return item;
    return kItems[0];
  };
  const auto control = [&](int id, const char* cls, const char* text, DWORD style,
                           DWORD exStyle = 0) {
    HWND made = win::Control(hwnd, cls, FromUtf8(text), style, at(id), dpi, exStyle);
    win::HandleControlKeys(made);
    return made;
  };
  const DWORD field = ES_AUTOHSCROLL | WS_TABSTOP;
  control(kListId, "LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  control(kUpId, "BUTTON", texts::kMoveUp, BS_PUSHBUTTON | WS_TABSTOP);
  control(kDownId, "BUTTON", texts::kMoveDown, BS_PUSHBUTTON | WS_TABSTOP);
  control(kShownId, "BUTTON", texts::kShowInPopup, BS_AUTOCHECKBOX | WS_TABSTOP);
  // Each caption right before its field: a screen reader names the field by it.
  control(kNameLabelId, "STATIC", texts::kEngineName, SS_LEFT);
  control(kNameId, "EDIT", "", field, WS_EX_CLIENTEDGE);
  control(kProviderLabelId, "STATIC", texts::kEngineProvider, SS_LEFT);
  HWND providers = control(kProviderId, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
  for (const ChatProvider& p : ChatProviders())
    SendMessageA(providers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromUtf8(p.label).c_str()));
  control(kBaseUrlLabelId, "STATIC", texts::kEngineBaseUrl, SS_LEFT);
  control(kBaseUrlId, "EDIT", "", field, WS_EX_CLIENTEDGE);
  control(kModelLabelId, "STATIC", texts::kEngineModel, SS_LEFT);
  control(kModelId, "EDIT", "", field, WS_EX_CLIENTEDGE);
  control(kKeyLabelId, "STATIC", texts::kApiKey, SS_LEFT);
  control(kKeyId, "EDIT", "", field | ES_PASSWORD, WS_EX_CLIENTEDGE);
  control(kSecretLabelId, "STATIC", texts::kBaiduKey, SS_LEFT);
  control(kSecretId, "EDIT", "", field | ES_PASSWORD, WS_EX_CLIENTEDGE);
  control(kTestId, "BUTTON", texts::kTestButton, BS_PUSHBUTTON | WS_TABSTOP);
  control(kResultId, "EDIT", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP,
          WS_EX_CLIENTEDGE);
  control(kNoteId, "STATIC", "", SS_LEFT);
  control(kSaveId, "BUTTON", texts::kSaveButton, BS_PUSHBUTTON | WS_TABSTOP);
  hwnd_ = hwnd;
  deliveries_.Open(hwnd);
  logic_.OnCreate();
  ShowWindow(hwnd_, SW_SHOW);
  SetFocus(Item(kListId));
}

void Win32EnginesWindow::ShowList(const std::vector<Text>& lines, int selected) {
  filling_ = true;
  win::FillListBox(Item(kListId), lines, selected);
  EnableWindow(Item(kUpId), selected > 0);
  EnableWindow(Item(kDownId), selected + 1 < static_cast<int>(lines.size()));
  filling_ = false;
}

void Win32EnginesWindow::ShowFields(const EngineFields& fields) {
  filling_ = true;
  SendMessageA(Item(kShownId), BM_SETCHECK, fields.shown ? BST_CHECKED : BST_UNCHECKED, 0);
  SetWindowTextA(Item(kNameId), fields.name.c_str());
  const auto show = [&](int label, int id, bool on) {
    ShowWindow(Item(label), on ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(id), on ? SW_SHOW : SW_HIDE);
  };
  show(kProviderLabelId, kProviderId, fields.fields & kFieldProvider);
  show(kBaseUrlLabelId, kBaseUrlId, fields.fields & kFieldBaseUrl);
  show(kModelLabelId, kModelId, fields.fields & kFieldModel);
  show(kKeyLabelId, kKeyId, fields.fields & kFieldKey);
  show(kSecretLabelId, kSecretId, fields.fields & kFieldSecret);
  SetWindowTextA(Item(kKeyLabelId), fields.keyLabel.c_str());
  SetWindowTextA(Item(kSecretLabelId), fields.secretLabel.c_str());
  int provider = static_cast<int>(ChatProviders().size()) - 1;
  for (std::size_t i = 0; i < ChatProviders().size(); ++i)
    if (fields.settings.provider == ChatProviders()[i].id) provider = static_cast<int>(i);
  SendMessageA(Item(kProviderId), CB_SETCURSEL, static_cast<WPARAM>(provider), 0);
  SetWindowTextA(Item(kBaseUrlId), fields.settings.baseUrl.c_str());
  SetWindowTextA(Item(kModelId), fields.settings.model.c_str());
  SetWindowTextA(Item(kKeyId), fields.settings.key.c_str());
  SetWindowTextA(Item(kSecretId), fields.settings.secret.c_str());
  filling_ = false;
}

EngineFields Win32EnginesWindow::ReadFields() {
  // Pasted keys often carry spaces or a line break at an end.
  const auto trimmed = [this](int id) {
    Text text = win::WindowText(Item(id));
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == Text::npos) return Text();
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
  };
  EngineFields fields;
  fields.shown = SendMessageA(Item(kShownId), BM_GETCHECK, 0, 0) == BST_CHECKED;
  fields.name = trimmed(kNameId);
  const auto provider = SendMessageA(Item(kProviderId), CB_GETCURSEL, 0, 0);
  if (provider >= 0 && static_cast<std::size_t>(provider) < ChatProviders().size())
    fields.settings.provider = ChatProviders()[static_cast<std::size_t>(provider)].id;
  fields.settings.baseUrl = trimmed(kBaseUrlId);
  fields.settings.model = trimmed(kModelId);
  fields.settings.key = trimmed(kKeyId);
  fields.settings.secret = trimmed(kSecretId);
  return fields;
}

void Win32EnginesWindow::SetNote(const Text& note) {
  SetWindowTextA(Item(kNoteId), note.c_str());
}

void Win32EnginesWindow::SetTestResult(const Text& text) {
  SetWindowTextA(Item(kResultId), text.c_str());
}

void Win32EnginesWindow::SetTestButton(bool enabled) {
  EnableWindow(Item(kTestId), enabled);
}

void Win32EnginesWindow::Deliver(std::function<void()> done) {
  deliveries_.Deliver(std::move(done));
}

LRESULT Win32EnginesWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case win::Deliveries::kMessage:
      deliveries_.RunWaiting();
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (filling_) break;
      if (id == kListId && code == LBN_SELCHANGE) {
        logic_.OnSelect(static_cast<int>(SendMessageA(Item(kListId), LB_GETCURSEL, 0, 0)));
        return 0;
      }
      if (id == kProviderId && code == CBN_SELCHANGE) {
        const auto at = SendMessageA(Item(kProviderId), CB_GETCURSEL, 0, 0);
        if (at >= 0 && static_cast<std::size_t>(at) < ChatProviders().size())
          logic_.OnProviderChanged(ChatProviders()[static_cast<std::size_t>(at)].id);
        return 0;
      }
      if (code != BN_CLICKED) break;
      switch (id) {
        case kUpId:
          logic_.OnMoveUp();
          return 0;
        case kDownId:
          logic_.OnMoveDown();
          return 0;
        case kTestId:
          logic_.OnTest();
          return 0;
        case kSaveId:
          logic_.OnSave();
          return 0;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      return win::OnButtonFace(wParam, RGB(0, 0, 0));
    case WM_DPICHANGED:
      win::OnDpiChanged(hwnd_, kLayout, wParam, lParam);
      return 0;
    case WM_DESTROY:
      deliveries_.Close();
      logic_.OnDestroying();
      break;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(hwnd_, message, wParam, lParam);
      hwnd_ = nullptr;
      return result;
    }
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace talvo
