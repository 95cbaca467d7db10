#include "ui/reason_line.h"

#include "text/utf8.h"
#include "ui/texts.h"

namespace talvo {

namespace {

// The service's own words are shown up to this many characters.
constexpr std::size_t kMessageCharacters = 200;

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::NoKey:
      return texts::kNoKey;
    case Refusal::KeyNotSafe:
      return texts::kKeyNotSafe;
    case Refusal::KeyRefused:
      return texts::kKeyRefused;
    case Refusal::QuotaUsed:
      return texts::kQuotaUsed;
    case Refusal::TooManyRequests:
      return texts::kTooManyRequests;
    case Refusal::TooLong:
      return texts::kTooLong;
    case Refusal::ModelUnknown:
      return texts::kModelUnknown;
    case Refusal::Other:
    case Refusal::None:
      break;
  }
  return texts::kOtherRefusal;
}

}  // namespace

Text ReasonLine(const Translation& translation) {
  if (!translation.text.empty()) return Text();
  if (translation.refusal != Refusal::None) {
    Text line = FromUtf8(RefusalText(translation.refusal));
    if (!translation.message.empty())
      line += "\r\n" + FromUtf8(texts::kServiceSaid) +
              FromUtf8(FirstCharacters(ToUtf8(translation.message), kMessageCharacters));
    return line;
  }
  switch (translation.failure) {
    case CallFailure::None:
      return Text();
    case CallFailure::Refused:
      return FromUtf8(texts::kRefused);
    case CallFailure::ProxyRefused:
      return FromUtf8(texts::kProxyRefused);
    case CallFailure::Unreachable:
      break;
  }
  switch (translation.route) {
    case HttpAnswer::Route::Direct:
      return FromUtf8(texts::kUnreachableDirect);
    case HttpAnswer::Route::Proxy:
      return FromUtf8(texts::kUnreachableByProxy);
    case HttpAnswer::Route::Unknown:
      break;
  }
  return FromUtf8(texts::kUnreachable);
}

}  // namespace talvo
