// Whom talvo-keys serves: a caller in a local login session of the same user that is the
// active session on its seat. Another account, a remote login or a session in the background
// learns nothing of the keyboard.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace talvo::keys {

// What systemd-logind says about the caller's session.
struct SessionFacts {
  bool found = false;  // the caller is in a login session
  uid_t owner = 0;
  bool hasSeat = false;  // remote logins (ssh) have none
  bool active = false;   // the session in the foreground of its seat
};

// Why the caller is refused, or nothing when it is served.
std::optional<std::string> Refusal(const SessionFacts& facts, uid_t caller);

}  // namespace talvo::keys
