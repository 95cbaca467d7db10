// The platform-free part of the program, put together: both engines, the clipboard flow
// and QuickWindow's logic. A backend supplies the services and views around it.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "hotkeys/hotkeys.h"
#include "translate/engines.h"
#include "ui/clipboard_flow.h"
#include "ui/quick_window.h"

namespace talvo {

struct Endpoints {
  ServiceHosts google = GoogleHosts();
  ServiceHosts iciba = IcibaHosts();
  // The engines one after the other, as earlier versions ran them: kept for a benchmark's
  // comparison, never set by the program itself.
  bool oneAfterTheOther = false;
};

// The program's command line: "--endpoint URL" puts every door of both services at that
// scheme, host and port, for a benchmark's loopback services or a maintainer's own; without it,
// or with a URL that is not an endpoint, the real hosts. "--google-endpoint URL" after it
// moves Google's doors alone (a benchmark's blocked host).
Endpoints EndpointsFromArguments(const std::vector<Text>& args);

struct AppServices {
  ScriptEngine& scripts;
  HttpClient& http;
  Crypto& crypto;
  Clipboard& clipboard;
  Hotkeys& hotkeys;
  std::atomic<std::int32_t>& copyPending;
  std::function<void(int)> exitProgram;
  Endpoints endpoints;
};

class AppCore {
 public:
  AppCore(AppServices services, QuickWindowView& view, WindowOpener& opener)
      : google(services.endpoints.google, services.scripts, services.http),
        iciba(services.endpoints.iciba, services.scripts, services.http, services.crypto),
        flow({services.clipboard, view, Google(), Iciba(), services.copyPending, MonotonicMs,
              services.endpoints.oneAfterTheOther ? nullptr : &SystemThreads(),
              [this] { return google.Down(); }, [this] { return iciba.Down(); }}),
        quickWindow(view, services.hotkeys, flow, opener, std::move(services.exitProgram)) {}

  // The engines as the windows call them.
  Translate Google() {
    return [this](const Text& text, const StillWanted& wanted) {
      return google.Translate(text, wanted);
    };
  }
  Translate Iciba() {
    return [this](const Text& text, const StillWanted& wanted) {
      return iciba.Translate(text, wanted);
    };
  }

  GoogleEngine google;
  IcibaEngine iciba;
  ClipboardFlow flow;
  QuickWindow quickWindow;
};

}  // namespace talvo
