#pragma once

#include <memory>

#include "platform/http.h"
#include "platform/linux/net/curl_library.h"

namespace talvo {

// libcurl, with a few easy handles kept warm between exchanges (closed after idleMs unused).
// connectTimeoutMs/totalTimeoutMs end a dead exchange instead of leaving the caller waiting
// for ever. The library is loaded at the first exchange; when it cannot be, every exchange
// gives "error".
std::unique_ptr<HttpClient> MakeCurlHttpClient(long connectTimeoutMs = 10000,
                                               long totalTimeoutMs = 30000,
                                               const char* library = kCurlLibraryFile,
                                               long idleMs = 60000);

}  // namespace talvo
