// Google's batchexecute door (the RPC behind translate.google.com's own page): several
// translation calls in one envelope, each with its own tag, answered in any order inside a
// ")]}'" framed stream of JSON records.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvo {

// The f.req JSON for one call per (tag, UTF-8 text), from language `source` to `target`.
std::string RpcEnvelope(const std::vector<std::pair<std::string, std::string>>& calls,
                        const std::string& source, const std::string& target);

// What an answer says of each call, by tag: its translation, or "" when the call was refused
// inside the answer (a null payload, an error code) or its payload is unreadable.
struct RpcAnswer {
  bool readable = false;  // the framing and records could be read, and no "er" record
  std::map<std::string, std::string> calls;
};
RpcAnswer ReadRpcAnswer(std::string_view utf8);

// The translation in one call's payload (the inner JSON text), or "".
std::string ReadRpcPayload(std::string_view utf8);

}  // namespace talvo
