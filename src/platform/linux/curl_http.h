#pragma once

#include <memory>

#include "platform/http.h"

namespace talvo {

// libcurl's global set-up, once; every exchange makes sure of it first, so calling it
// early is needed only where the cost should not fall on the first exchange.
void InitHttpOnce();

// libcurl: a fresh easy handle per call. connectTimeoutMs/totalTimeoutMs end a dead
// exchange instead of leaving the caller waiting for ever.
std::unique_ptr<HttpClient> MakeCurlHttpClient(long connectTimeoutMs = 10000,
                                               long totalTimeoutMs = 30000);

}  // namespace talvo
