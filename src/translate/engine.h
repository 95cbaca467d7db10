// What the windows call a translation engine: any service behind one call.
#pragma once

#include "translate/translation.h"

namespace talvo {

class Engine {
 public:
  virtual ~Engine() = default;
  // The translation, or why there is none. A call no longer wanted sends nothing more; an
  // engine that streams shows what it has so far through soFar.
  virtual Translation Translate(const Text& text, const StillWanted& wanted,
                                const SoFar& soFar) const = 0;
  // The service's last call got no HTTP answer: its next call gets the short budget.
  virtual bool Down() const = 0;
};

}  // namespace talvo
