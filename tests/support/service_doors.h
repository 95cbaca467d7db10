// What the window tests' loopback services need to tell the doors apart and to answer at
// iciba's current one.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/iciba_fixtures.h"
#include "support/loopback_server.h"

namespace talvo::testing {

// The old, specified requests of both services.
inline bool IsOldDoor(const std::string& target) {
  return target.rfind("/translate_a/single?client=t&", 0) == 0 || target.rfind("/ajax.php", 0) == 0;
}

// iciba's signed door answering "你好，世界" (the sign is not checked here).
inline Answer IcibaSignedAnswer() {
  return {200, "application/json",
          std::string("{\"status\":1,\"content\":\"") + fixtures::kIcibaSealed[0].sealed + "\"}"};
}

// Whether a request went to one of iciba's doors (all others are Google's).
inline bool IsIcibaDoor(const std::string& target) {
  return target.rfind("/ajax.php", 0) == 0 || target.rfind("/dictionary/", 0) == 0 ||
         target.rfind("/index.php", 0) == 0;
}

// The requests with Google's first, each service's in the order they came: the two engines
// of one Ctrl+C run at once, so the services' requests interleave as they like.
inline std::vector<SeenRequest> InServiceOrder(std::vector<SeenRequest> requests) {
  std::stable_partition(requests.begin(), requests.end(),
                        [](const SeenRequest& r) { return !IsIcibaDoor(r.target); });
  return requests;
}

// The doors the requests went to, Google's first: the start of each target, enough to tell
// them apart.
inline std::vector<std::string> DoorsKnockedAt(const std::vector<SeenRequest>& requests) {
  std::vector<std::string> doors;
  for (const SeenRequest& r : InServiceOrder(requests)) doors.push_back(r.target.substr(0, 30));
  return doors;
}

// What one Ctrl+C knocks at while the old doors are refused: the first press tries them
// once, the presses after it go to the open doors only.
inline std::vector<std::string> DoorsOfPress(int press) {
  if (press == 0)
    return {"/translate_a/single?client=t&s", "/translate_a/single?client=at&", "/ajax.php?a=fy",
            "/dictionary/fy/batch?client=6&", "/index.php?c=trans&m=fy&client"};
  return {"/translate_a/single?client=at&", "/index.php?c=trans&m=fy&client"};
}

// Undoes percent-encoding ("+" as a space in a form).
inline std::string FormDecoded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The value of a field in a query or form, decoded.
inline std::string FormField(const std::string& fields, const std::string& name) {
  const std::string key = name + "=";
  std::size_t at = fields.rfind('?') == std::string::npos ? 0 : fields.rfind('?') + 1;
  while (at < fields.size()) {
    const std::size_t end = std::min(fields.find('&', at), fields.size());
    if (fields.compare(at, key.size(), key) == 0)
      return FormDecoded(fields.substr(at + key.size(), end - at - key.size()));
    at = end + 1;
  }
  return "\x01missing";
}

}  // namespace talvo::testing
