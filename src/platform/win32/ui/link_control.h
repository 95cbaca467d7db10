// A static control that acts as a link: it draws a focus frame while it has the focus (a
// static control draws none of its own), and assistive technology meets it as a link: the
// system's own accessible object of the control, answering with the link role, a linked and
// focusable state, and a default action that sends the parent the control's command.
#pragma once

#include <windows.h>

namespace talvo::win {

// From now until the control is destroyed. The command arrives at the parent posted, as
// WM_COMMAND (MAKEWPARAM(id, notification), control), so the action's caller never waits on
// what it opens. (Its keys are HandleControlKeys' EnterOrSpace.)
void ActAsLink(HWND control, int id, WORD notification);

}  // namespace talvo::win
