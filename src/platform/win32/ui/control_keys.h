// The keyboard in windows that have no dialog manager: each control of such a window takes
// Tab and Shift+Tab to the next or previous control (WS_TABSTOP), Esc to close the window, and
// optionally one key of its own that sends the window a command.
#pragma once

#include <windows.h>

namespace talvo::win {

enum class CommandKey {
  None,
  CtrlEnter,     // Ctrl+Enter (a multi-line input, whose plain Enter is a new line)
  EnterOrSpace,  // Enter or Space (a control that acts as a link)
};

// The command arrives at the parent as WM_COMMAND (MAKEWPARAM(id, notification), control).
void HandleControlKeys(HWND control, CommandKey key = CommandKey::None, int id = 0,
                       WORD notification = 0);

}  // namespace talvo::win
