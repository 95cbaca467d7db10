// What the window tests' loopback services need to tell the doors apart and to answer at
// iciba's current one.
#pragma once

#include <string>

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

}  // namespace talvo::testing
