// The platform-free part of the program, put together: the chosen engines, the clipboard
// flow and QuickWindow's logic. A backend supplies the services and views around it.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "app/history/keeper.h"
#include "hotkeys/hotkeys.h"
#include "translate/engine_table.h"
#include "ui/clipboard_flow.h"
#include "ui/engine_set.h"
#include "ui/engines_window.h"
#include "ui/history_window.h"
#include "ui/quick_window.h"
#include "ui/settings_window.h"

namespace talvo {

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
  // Where the choice of engines is kept, and what the start found there; no file system:
  // Google and iciba, kept for this run only.
  EngineStorage storage = {};
};

class AppCore {
 public:
  AppCore(AppServices services, QuickWindowView& view, WindowOpener& opener)
      : storage(std::move(services.storage)),
        history(storage.fs, storage.dataFolder),
        engines(services.scripts, services.http, services.crypto, services.endpoints,
                storage.loaded.choices),
        flow({services.clipboard, view, Sections(), services.copyPending, MonotonicMs,
              services.endpoints.oneAfterTheOther ? nullptr : &SystemThreads(), history.sink()}),
        quickWindow(view, services.hotkeys, flow, opener, std::move(services.exitProgram)) {}

  // The shown engines' sections as the windows take them, chosen anew at each call.
  std::function<std::vector<FlowSection>()> Sections() {
    return [this] { return engines.Sections(); };
  }

  // What the history window works with; exports go through `fs`.
  HistoryParts HistoryPartsOf(FileSystem& fs);
  // The settings' "保存翻译历史"; empty where no history is kept.
  HistorySwitch HistorySwitchOf();

  EngineStorage storage;
  // Every translation shown, kept in the data folder (nothing without one).
  history::Keeper history;
  EngineSet engines;
  ClipboardFlow flow;
  QuickWindow quickWindow;
};

}  // namespace talvo
