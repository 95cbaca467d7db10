#include "ui/app_core.h"

#include "translate/endpoint.h"

namespace talvo {

Endpoints EndpointsFromArguments(const std::vector<Text>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--endpoint") continue;
    if (const auto endpoint = ParseEndpoint(args[i + 1]))
      return {AllAt(*endpoint), AllAt(*endpoint)};
  }
  return {};
}

}  // namespace talvo
