#include "ui/app_core.h"

#include <ctime>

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

namespace {

// "2026-12-14 10:30" in the user's time zone.
std::string LocalTime(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  const std::tm* local = std::localtime(&seconds);  // the window's thread only
  char text[32] = {};
  if (!local || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local)) return std::string();
  return text;
}

}  // namespace

HistoryParts AppCore::HistoryPartsOf(FileSystem& fs) {
  return {history.store(), history.setAside(), [this] { return history.Recording(); }, &fs,
          // As a press does: the popup's engines on a thread of their own.
          [this](const Text& text) {
            SystemThreads().StartDetached([this, text] { flow.ShowTranslationOf(text); });
          },
          LocalTime, history::Recorder::WallClockMs};
}

HistorySwitch AppCore::HistorySwitchOf() {
  if (!history.store()) return {};
  return {[this] { return history.Recording(); }, [this](bool on) { history.SetRecording(on); },
          [this] { history.store()->Clear(); }};
}

}  // namespace talvo
