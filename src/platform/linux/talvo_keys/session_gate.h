// Whom talvo-keys serves: a local user at a seat. The caller's real user must own the seat's
// active session, a local session of class "user" (not a greeter, not a lock screen of
// another user); a caller in a login session of its own must be in that very session (an ssh
// login of the same user is refused). A caller in no login session at all, as applications
// started by systemd in app-*.scope units under user@.service are, is decided by the seat
// alone. Another account, a remote login or a session in the background learns nothing.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace talvo::keys {

// What systemd-logind says about the caller and the seat.
struct SessionFacts {
  std::string callerSession;  // empty: the caller is in no login session
  bool callerRemote = false;
  std::string seat;           // the caller's session's seat, or the seat decided for it
  std::string activeSession;  // the seat's active session; empty when none
  uid_t activeOwner = 0;
  bool activeRemote = false;
  std::string activeClass;  // "user", "greeter", "lock-screen", ...
};

// Why the caller is refused, or nothing when it is served.
std::optional<std::string> Refusal(const SessionFacts& facts, uid_t caller);

// The caller (this process's parent) looked up by its process ID, and the parent checked
// again after the lookup: while it is still the parent, its ID cannot have passed to another
// process. Nothing when the parent changed meanwhile (the caller ended during the lookup).
std::optional<SessionFacts> CallerFacts(const std::function<pid_t()>& parent,
                                        const std::function<SessionFacts(pid_t)>& lookup);

}  // namespace talvo::keys
