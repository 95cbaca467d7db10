#pragma once

#include <memory>

#include "platform/http.h"
#include "platform/linux/net/curl_library.h"

namespace talvo {

// libcurl: a fresh easy handle per call. connectTimeoutMs/totalTimeoutMs end a dead
// exchange instead of leaving the caller waiting for ever. The library is loaded at the
// first exchange; when it cannot be, every exchange gives "error".
std::unique_ptr<HttpClient> MakeCurlHttpClient(long connectTimeoutMs = 10000,
                                               long totalTimeoutMs = 30000,
                                               const char* library = kCurlLibraryFile);

}  // namespace talvo
