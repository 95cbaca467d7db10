#pragma once

#include <memory>

#include "platform/http.h"

namespace talvo {

// WinHTTP, synchronous, one session per call, ending within the exchange's time-out.
std::unique_ptr<HttpClient> MakeWinHttpClient();

}  // namespace talvo
