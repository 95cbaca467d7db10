#include "platform/linux/talvo_keys/session_gate.h"

namespace talvo::keys {

std::optional<std::string> Refusal(const SessionFacts& facts, uid_t caller) {
  if (!facts.found) return "the caller is in no login session";
  if (facts.owner != caller) return "the caller's session belongs to another user";
  if (!facts.hasSeat) return "the caller's session has no seat (a remote login)";
  if (!facts.active) return "the caller's session is not the active one on its seat";
  return std::nullopt;
}

}  // namespace talvo::keys
