// Reads the CLIPBOARD selection on a connection of its own, from any thread, without the
// user-interface thread's help.
#pragma once

#include <memory>
#include <string>

namespace talvo {

class X11SelectionReader {
 public:
  // nullptr when the display cannot be opened.
  static std::unique_ptr<X11SelectionReader> Open(const char* displayName = nullptr);
  virtual ~X11SelectionReader() = default;
  // The selection's text as UTF-8; empty when there is none, when the owner does not
  // answer within the time-out, or when the owner marks it as a password manager's secret
  // ("x-kde-passwordManagerHint" = "secret"). Calls are serialised.
  virtual std::string ReadText() = 0;
};

}  // namespace talvo
