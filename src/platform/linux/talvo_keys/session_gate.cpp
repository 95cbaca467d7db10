#include "platform/linux/talvo_keys/session_gate.h"

namespace talvo::keys {

std::optional<std::string> Refusal(const SessionFacts& facts, uid_t caller) {
  if (!facts.callerSession.empty() && facts.callerRemote)
    return "the caller's session is a remote login";
  if (facts.seat.empty()) return "the caller has no seat (a remote login or a service)";
  if (facts.activeSession.empty()) return "the seat has no active session";
  if (facts.activeOwner != caller) return "the seat's active session belongs to another user";
  if (facts.activeRemote) return "the seat's active session is a remote one";
  if (facts.activeClass != "user")
    return "the seat's active session is no user's (" + facts.activeClass + ")";
  if (!facts.callerSession.empty() && facts.callerSession != facts.activeSession)
    return "the caller's session is not the active one on its seat";
  return std::nullopt;
}

std::optional<SessionFacts> CallerFacts(const std::function<pid_t()>& parent,
                                        const std::function<SessionFacts(pid_t)>& lookup) {
  const pid_t caller = parent();
  SessionFacts facts = lookup(caller);
  if (parent() != caller) return std::nullopt;
  return facts;
}

}  // namespace talvo::keys
