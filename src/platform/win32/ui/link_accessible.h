// A static control that acts as a link, as assistive technology should meet it: the system's
// own accessible object of the control, answering with the link role, a linked and focusable
// state, and a default action that sends the parent the control's command.
#pragma once

#include <windows.h>

namespace talvo::win {

// From now until the control is destroyed. The command arrives at the parent posted, as
// WM_COMMAND (MAKEWPARAM(id, notification), control), so the action's caller never waits on
// what it opens.
void AnswerAsLink(HWND control, int id, WORD notification);

}  // namespace talvo::win
