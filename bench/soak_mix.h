// The services of a soak: loopback fakes that answer each press's text, with refused doors
// and hostile answers mixed in. A request carries its press number in its text, after a
// marker ("soak-<n>", "copy <n>").
#pragma once

#include <cstdlib>
#include <string>

#include "support/loopback_server.h"
#include "support/service_doors.h"

namespace talvo::bench {

struct SoakMix {
  // "" the whole mix; "plain" every door answers; "hostile" only the hostile answers;
  // "refused" only the refused doors; "google" / "iciba" the hostile answers and that
  // service's refused doors.
  explicit SoakMix(const std::string& name)
      : googleRefuses(name.empty() || name == "refused" || name == "google"),
        icibaRefuses(name.empty() || name == "refused" || name == "iciba"),
        hostile(name.empty() || name == "hostile" || name == "google" || name == "iciba") {}

  bool googleRefuses, icibaRefuses, hostile;

  // Every tenth press Google's doors answer 5000 brackets and a 200 000-character string.
  bool HostileForGoogle(int press) const { return hostile && press % 10 == 7; }
  // Once in ten, iciba's old door refuses and its current door answers.
  bool IcibaRefused(int press) const { return icibaRefuses && press % 10 == 3; }

  testing::Answer Respond(const testing::SeenRequest& request, int press) const {
    const std::string n = std::to_string(press);
    const testing::Answer forbidden{403, "text/html", "<html><body>Forbidden</body></html>"};
    // iciba's current door answers only when the old one refuses, so that the engine's door
    // memory moves there and back.
    if (request.target.rfind("/index.php?c=trans", 0) == 0)
      return IcibaRefused(press) ? testing::IcibaSignedAnswer() : forbidden;
    if (request.target.rfind("/ajax.php", 0) == 0) {
      if (IcibaRefused(press)) return forbidden;
      return {200, "application/json", "{\"content\":{\"out\":\"I-" + n + "<br/>\"}}"};
    }
    if (HostileForGoogle(press))  // deep nesting, then a long string: refused, nothing breaks
      return {200, "application/json", std::string(5000, '[') + "\"" + std::string(200000, 'x')};
    if (press % 10 == 5 && googleRefuses && testing::IsOldDoor(request.target)) return forbidden;
    return {200, "application/json", "[[[\"G-" + n + "\",\"soak\",null,null,1]]]"};
  }
};

// The press number a request carries after the marker, or -1.
inline int PressOf(const testing::SeenRequest& request, const std::string& marker) {
  const std::string all = testing::FormDecoded(request.target + "&" + request.body);
  const std::size_t at = all.find(marker);
  return at == std::string::npos ? -1 : std::atoi(all.c_str() + at + marker.size());
}

}  // namespace talvo::bench
