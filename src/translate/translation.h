// What an engine call gives: the translation, or why there is none.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/http.h"

namespace talvo {

// No service translates more than this many characters at once (Google's own web page stops
// here), and the scripts' cost grows with the text: a huge copy is cut to its beginning.
inline constexpr std::size_t kMaxTextCharacters = 5000;

enum class CallFailure {
  None,         // translated (or nothing to say: an empty answer from a caller's own engine)
  Refused,      // a door got an HTTP answer from the service, but no translation came of it
  Unreachable,  // no door got an HTTP answer: refused or reset connections, no name, silence
  ProxyRefused  // the proxy itself refused every try that got that far
};

// Why a service with the user's own key gave no translation, where it said so.
enum class Refusal {
  None,
  NoKey,            // the engine's key (or secret, or model) is not filled in
  KeyNotSafe,       // the key would go in clear text over the network: nothing was sent
  KeyRefused,       // the key or its signature was refused, or the account is not enabled
  QuotaUsed,        // no credit, the month's characters used up, arrears
  TooManyRequests,  // faster than the plan allows
  TooLong,          // the text is too long for one request or for the model
  ModelUnknown,     // no such model (or not pulled, for a local server)
  Other             // any other refusal; the message says what
};

// Whether a call's result is still wanted (a press that a newer one replaced is not): a call
// no longer wanted sends no new request and ends when the one under way returns. Empty:
// always wanted.
using StillWanted = std::function<bool()>;

// Where an engine that streams its answer shows the translation so far (the whole of it each
// time, never a reasoning text); called on the call's thread. Empty: only the result counts.
using SoFar = std::function<void(const Text&)>;

struct Translation {
  Translation() = default;
  // An engine that only has a text (a fake, a caller's own) fails with no reason.
  Translation(Text translated) : text(std::move(translated)) {}  // NOLINT: implicit on purpose
  Translation(Text translated, CallFailure why, HttpAnswer::Route through)
      : text(std::move(translated)), failure(why), route(through) {}

  Text text;
  CallFailure failure = CallFailure::None;
  HttpAnswer::Route route = HttpAnswer::Route::Unknown;  // of the service's doors, where known
  // What a service that explains its refusals said (key refused, quota used up, ...), and
  // its own message where it gave one.
  Refusal refusal = Refusal::None;
  Text message;
};

}  // namespace talvo
