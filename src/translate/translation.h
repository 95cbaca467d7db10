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

// Whether a call's result is still wanted (a press that a newer one replaced is not): a call
// no longer wanted sends no new request and ends when the one under way returns. Empty:
// always wanted.
using StillWanted = std::function<bool()>;

struct Translation {
  Translation() = default;
  // An engine that only has a text (a fake, a caller's own) fails with no reason.
  Translation(Text translated) : text(std::move(translated)) {}  // NOLINT: implicit on purpose
  Translation(Text translated, CallFailure why, HttpAnswer::Route through)
      : text(std::move(translated)), failure(why), route(through) {}

  Text text;
  CallFailure failure = CallFailure::None;
  HttpAnswer::Route route = HttpAnswer::Route::Unknown;  // of the service's doors, where known
};

}  // namespace talvo
