// How soon a streamed chat answer shows in its section: a loopback chat server sends 20
// tokens 50 ms apart; the press runs through the real HTTP component, the chat engine and
// the clipboard flow, and the time from each token leaving the server to the section
// showing it is measured. Target: the first words within 20 ms of their arrival.
//   talvo_bench_chat_stream [presses]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "support/services.h"
#include "support/ui_fakes.h"
#include "translate/keyed/keyed_engine.h"
#include "ui/clipboard_flow.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTokens = 20, kGapMs = 50;
constexpr double kTargetMs = 20;

std::string Token(int i) {
  return "词" + std::to_string(i) + " ";
}

// The window as the flow drives it: when each text came.
class TimedWindow final : public talvo::QuickWindowOps {
 public:
  void SetResultText(const talvo::Text& text) override { Seen(text); }
  void UpdateResultText(const talvo::Text& text) override { Seen(text); }
  bool IsChecked(talvo::CheckBox) override { return true; }
  void SetChecked(talvo::CheckBox, bool) override {}
  void Show() override {}
  void ShowWithoutActivating() override {}
  bool ProgramHasFocus() override { return false; }
  void Hide() override {}
  void SetTopmost(bool) override {}
  void SetBookButton(const talvo::Text&, bool) override {}

  // When the section first showed token i.
  std::vector<Clock::time_point> shown = std::vector<Clock::time_point>(kTokens);
  std::vector<bool> seen = std::vector<bool>(kTokens);
  std::mutex mutex;

 private:
  void Seen(const talvo::Text& text) {
    const auto now = Clock::now();
    std::lock_guard lock(mutex);
    for (int i = 0; i < kTokens; ++i)
      if (!seen[i] && text.find(Token(i)) != talvo::Text::npos) {
        seen[i] = true;
        shown[i] = now;
      }
  }
};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::vector<Clock::time_point> sentAt(kTokens);
  std::mutex sentMutex;
  talvo::testing::LoopbackServer server([&](const talvo::testing::SeenRequest&) {
    talvo::testing::Answer answer{200, "text/event-stream", ""};
    answer.stream.push_back({0, ": keep-alive\n\n"});
    for (int i = 0; i < kTokens; ++i)
      answer.stream.push_back(
          {kGapMs, "data: {\"choices\":[{\"delta\":{\"content\":\"" + Token(i) + "\"}}]}\n\n"});
    answer.stream.push_back({0, "data: [DONE]\n\n"});
    answer.sent = [&](std::size_t piece) {
      if (piece == 0 || piece > static_cast<std::size_t>(kTokens)) return;
      std::lock_guard lock(sentMutex);
      sentAt[piece - 1] = Clock::now();
    };
    return answer;
  });
  auto http = talvo::testing::RealHttpClient();
  talvo::KeyedSettings settings;
  settings.key = "sk-bench";
  settings.baseUrl = server.url("/v1");
  settings.model = "m";
  const auto engine = talvo::MakeChatEngine(settings, {*http, talvo::testing::SharedCrypto()});
  std::vector<double> first, all;
  for (int press = 0; press < presses; ++press) {
    talvo::testing::FakeClipboard clipboard;
    clipboard.Copy("Hello, world.");
    TimedWindow window;
    std::atomic<std::int32_t> copyPending{0};
    talvo::ClipboardFlow flow{
        {clipboard, window,
         [&] {
           return std::vector<talvo::FlowSection>{
               {"chat", [&](const talvo::Text& t, const talvo::StillWanted& w,
                            const talvo::SoFar& s) { return engine->Translate(t, w, s); }}};
         },
         copyPending}};
    flow.ShowTranslation();
    std::lock_guard lock(sentMutex);
    for (int i = 0; i < kTokens; ++i) {
      if (!window.seen[i]) {
        std::fprintf(stderr, "chat stream: token %d never showed\n", i);
        return 1;
      }
      const double ms = Ms(window.shown[i] - sentAt[i]);
      all.push_back(ms);
      if (i == 0) first.push_back(ms);
    }
  }
  std::sort(first.begin(), first.end());
  std::sort(all.begin(), all.end());
  const double firstMedian = first[first.size() / 2], firstWorst = first.back();
  std::printf(
      "chat stream, %d presses of %d tokens %d ms apart: first words shown %.2f ms "
      "(median) / %.2f ms (worst) after they left the server; every token %.2f ms "
      "(median) / %.2f ms (worst)\n",
      presses, kTokens, kGapMs, firstMedian, firstWorst, all[all.size() / 2], all.back());
  if (firstMedian > kTargetMs) {
    std::printf("target missed: first words within %.0f ms\n", kTargetMs);
    return 1;
  }
  return 0;
}
