#include "ui/app_core.h"

#include "translate/endpoint.h"

namespace talvo {

Endpoints EndpointsFromArguments(const std::vector<Text>& args) {
  Endpoints endpoints;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const bool all = args[i] == "--endpoint", google = args[i] == "--google-endpoint";
    if (!all && !google) continue;
    const auto endpoint = ParseEndpoint(args[i + 1]);
    if (!endpoint) continue;
    endpoints.google = AllAt(*endpoint);
    if (all) {
      endpoints.iciba = AllAt(*endpoint);
      endpoints.keyed = *endpoint;
    }
  }
  return endpoints;
}

}  // namespace talvo
