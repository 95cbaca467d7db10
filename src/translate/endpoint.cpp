#include "translate/endpoint.h"

#include <charconv>

namespace talvo {

Text Endpoint::Origin() const {
  Text origin = scheme + "://" + host;
  if (port != 0) origin += ":" + std::to_string(port);
  return origin;
}

std::optional<Endpoint> ParseEndpoint(std::string_view url) {
  Endpoint endpoint;
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  endpoint.scheme = Text(url.substr(0, colon));
  if (endpoint.scheme != "http" && endpoint.scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(colon + 3);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.find_first_of("/?#@ ") != std::string_view::npos) return std::nullopt;
  const auto portColon = rest.rfind(':');
  // A bracketed IPv6 host carries colons of its own.
  if (portColon != std::string_view::npos && rest.find(']', portColon) == std::string_view::npos) {
    const std::string_view digits = rest.substr(portColon + 1);
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        port < 1 || port > 65535)
      return std::nullopt;
    endpoint.port = port;
    rest = rest.substr(0, portColon);
  }
  if (rest.empty()) return std::nullopt;
  endpoint.host = Text(rest);
  return endpoint;
}

}  // namespace talvo
