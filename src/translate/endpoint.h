// Where an engine sends its requests: scheme, host and port. The path and query are the
// engine's own.
#pragma once

#include <optional>
#include <string_view>

#include "platform/text.h"

namespace talvo {

struct Endpoint {
  Text scheme;
  Text host;
  int port = 0;  // 0: the scheme's default

  // "scheme://host" or "scheme://host:port".
  Text Origin() const;
};

// "http://127.0.0.1:8080" (an ending "/" allowed). Anything with a path, query, user part
// or an unknown scheme is refused.
std::optional<Endpoint> ParseEndpoint(std::string_view url);

}  // namespace talvo
