#include "ui/reason_line.h"

#include "ui/texts.h"

namespace talvo {

Text ReasonLine(const Translation& translation) {
  if (!translation.text.empty()) return Text();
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
