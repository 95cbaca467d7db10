#include "platform/win32/ui/control_keys.h"

#include <commctrl.h>

namespace talvo::win {

namespace {

struct Keys {
  CommandKey key;
  int id;
  WORD notification;
};

bool Down(int vk) {
  return GetKeyState(vk) < 0;
}

bool IsCommand(const Keys& keys, WPARAM vk) {
  switch (keys.key) {
    case CommandKey::CtrlEnter:
      return vk == VK_RETURN && Down(VK_CONTROL);
    case CommandKey::EnterOrSpace:
      return vk == VK_RETURN || vk == VK_SPACE;
    case CommandKey::None:
      break;
  }
  return false;
}

LRESULT CALLBACK KeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR data) {
  auto* keys = reinterpret_cast<Keys*>(data);
  HWND parent = GetParent(hwnd);
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        // The keyboard is in use: the controls show their focus from now on, as the dialog
        // manager has them do (a window opened by the mouse starts with the cues hidden).
        SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        if (HWND next = GetNextDlgTabItem(parent, hwnd, Down(VK_SHIFT))) SetFocus(next);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        PostMessageA(parent, WM_CLOSE, 0, 0);
        return 0;
      }
      if (IsCommand(*keys, wParam)) {
        if (IsWindowEnabled(GetDlgItem(parent, keys->id)) || keys->id == GetDlgCtrlID(hwnd))
          SendMessageA(parent, WM_COMMAND, MAKEWPARAM(keys->id, keys->notification),
                       reinterpret_cast<LPARAM>(GetDlgItem(parent, keys->id)));
        return 0;
      }
      break;
    case WM_CHAR:
      // Their characters would be typed: a tab, an escape, Ctrl+Enter's line feed.
      if (wParam == '\t' || wParam == 0x1b ||
          (wParam == '\n' && keys->key == CommandKey::CtrlEnter))
        return 0;
      if (wParam == ' ' && keys->key == CommandKey::EnterOrSpace) return 0;
      break;
    case WM_GETDLGCODE:
      return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTTAB;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, KeysProc, id);
      delete keys;
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void HandleControlKeys(HWND control, CommandKey key, int id, WORD notification) {
  auto* keys = new Keys{key, id, notification};
  if (!SetWindowSubclass(control, KeysProc, 1, reinterpret_cast<DWORD_PTR>(keys))) delete keys;
}

}  // namespace talvo::win
