// The portable core from many threads at once, as hotkey firings run it: both engines over
// one script host and one HTTP client, and the clipboard flow. Run under ThreadSanitizer by
// the test command.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "support/fake_services.h"
#include "support/ui_fakes.h"
#include "translate/engines.h"
#include "ui/clipboard_flow.h"

namespace talvo {
namespace {

using testing::TwoSections;

// Thread-safe fakes: each call answers from its own arguments.
class EchoScripts final : public ScriptEngine {
 public:
  Text Run(const Text&, const Text& function, const Text& argument1, const Text&,
           const Text&) override {
    std::lock_guard lock(mutex_);
    ++calls;
    if (function == "Parser") return "parsed:" + argument1;
    return function == "tk" ? "1.2" : "0";
  }
  int calls = 0;

 private:
  std::mutex mutex_;
};

class EchoHttp final : public HttpClient {
 public:
  HttpAnswer PostForm(const Text&, const Text& body, int) override {
    return testing::FakeHttp::Ok(body);
  }
  HttpAnswer Exchange(const HttpExchange& request) override {
    return testing::FakeHttp::Ok(request.body);
  }
};

TEST(Concurrency, EnginesServeManyThreadsAtOnce) {
  EchoScripts scripts;
  EchoHttp http;
  testing::FakeCrypto crypto;
  const GoogleEngine google(GoogleHosts(), scripts, http);
  const IcibaEngine iciba(IcibaHosts(), scripts, http, crypto);
  std::vector<std::thread> threads;
  std::vector<Text> results(16);
  for (int i = 0; i < 16; ++i)
    threads.emplace_back([&, i] {
      const Text text = "t" + std::to_string(i);
      results[i] = i % 2 ? iciba.IcibaTranslate(text) : google.GoogleTranslate(text);
    });
  for (auto& t : threads) t.join();
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(results[i], (i % 2 ? "parsed:w=t" : "parsed:q=t") + std::to_string(i));
  EXPECT_EQ(scripts.calls, 8 * 3 + 8 * 1);
}

TEST(Concurrency, FiringsInBothModesAtOnce) {
  testing::FakeClipboard clipboard;
  testing::FakeQuickWindow window;
  window.checked = {{CheckBox::First, true}, {CheckBox::Second, true}};
  clipboard.Copy("text");
  std::atomic<std::int32_t> copyPending{0};
  ClipboardFlow flow{{clipboard, window,
                      TwoSections([](const Text& t, const StillWanted&) { return "G" + t; },
                                  [](const Text& t, const StillWanted&) { return "Y" + t; }),
                      copyPending, [&] { return clipboard.now.load(); }}};
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i)
    threads.emplace_back([&, i] {
      if (i % 2)
        flow.TranslateOnSecondC(1000002);
      else
        flow.TranslateCopiedText(1000001);
    });
  for (auto& t : threads) t.join();
  const Text composed =
      FromUtf8("谷歌翻译\r\n") + "Gtext" + FromUtf8("\r\n\r\n有道翻译\r\n") + "Ytext";
  EXPECT_EQ(window.LastText(), composed);
  // Older presses that end after a newer one change nothing; the newest always shows.
  EXPECT_GE(window.Count("show-inactive"), 1);
}

}  // namespace
}  // namespace talvo
