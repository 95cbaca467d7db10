// The Linux program's parts under Xvfb with loopback services: helpers and the fixture
// that the window tests share.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

#include "platform/linux/app/app.h"
#include "platform/linux/qt/timer.h"
#include "platform/linux/x11/keys.h"
#include "platform/threads.h"
#include "support/counting_threads.h"
#include "support/line_doors_fake.h"
#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/x_other_client.h"
#include "support/xtest_keyboard.h"

namespace talvo::testing {

template <typename Done>
bool PumpUntil(Done done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

// The clipboard's text, read on another thread while this one dispatches its events (the
// clipboard's owner may be this program's own Qt clipboard).
inline Text ReadWhilePumping(Clipboard& clipboard, int timeoutMs = 5000) {
  auto result = std::async(std::launch::async, [&] { return clipboard.ReadText(); });
  EXPECT_TRUE(PumpUntil(
      [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      timeoutMs));
  return result.get();
}

// Another X client takes the CLIPBOARD selection with the text, as a copying application does.
inline void CopyElsewhere(const std::string& text) {
  FILE* xclip = popen("xclip -selection clipboard -i >/dev/null 2>&1", "w");
  ASSERT_NE(xclip, nullptr);
  fwrite(text.data(), 1, text.size(), xclip);
  pclose(xclip);
}

class AppX11 : public ::testing::Test {
 protected:
  // Once for the whole program, not per suite: a second table would keep its own poll timer
  // running with routines of windows that are gone.
  static void SetUpTestSuite() {
    if (hotkeys_) return;
    keys_ = OpenX11KeyState().release();
    timer_ = MakeQtTimer().release();
    threads_ = new CountingThreads;
    hotkeys_ = new Hotkeys(*keys_, *timer_, *threads_);
  }

  void SetUp() override {
    jsonDoors_.googleRpcOpen = false;
    jsonDoors_.signAnyTime = true;
    keyboard_ = XTestKeyboard::Open();
    ASSERT_NE(keyboard_, nullptr) << "these tests need an X display";
    ASSERT_NE(keys_, nullptr);
    const Endpoint loopback{"http", "127.0.0.1", server_.port()};
    app_ = std::make_unique<LinuxApp>(
        *hotkeys_, copyPending_, [this](int code) { exits_.push_back(code); },
        Endpoints{AllAt(loopback), AllAt(loopback)},
        [this](const Text& url) { urls_.push_back(url); });
    app_->Load();
    Pump(300);
    other_ = OtherClientWindow::Open();
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    // Translations still under way touch the windows: they end before the windows go.
    PumpUntil([] { return threads_->running() == 0; }, 5000);
    if (keyboard_)
      for (const char* name : {"c", "Control_L"}) keyboard_->Key(name, false);
  }

  QString ResultText() { return app_->quickWindow().resultBox()->toPlainText(); }

  // An item of the quick window's menu "菜单": 0 设置, 1 翻译器, 2 翻译引擎, 3 历史记录, 4 退出.
  void Menu(int index) {
    QMenu* menu = app_->quickWindow().menuBar()->actions().at(0)->menu();
    menu->actions().at(index)->trigger();
  }

  // Gives one of the program's windows the keyboard, as a click on it would, and waits until
  // it keeps it: the window manager may still be handing the focus to the other
  // application's window, mapped at set-up, and XTest's keys go wherever the focus is.
  bool TakeFocus(QWidget& window) {
    for (int tries = 0; tries < 5; ++tries) {
      window.activateWindow();
      if (!PumpUntil([&] { return window.isActiveWindow(); }, 2000)) continue;
      Pump(300);
      if (window.isActiveWindow() && !other_->HasFocus()) return true;
    }
    return false;
  }

  // Ctrl+C in another application, held for holdMs, then whileHeld (the application
  // copying as it sees the key).
  void PressCtrlC(int holdMs, const std::function<void()>& whileHeld = {}) {
    ASSERT_TRUE(other_->Focus()) << "the other application did not get the focus";
    Pump(50);  // the program learns that it lost the focus
    PressCtrlCHere(holdMs, whileHeld);
  }
  // The same wherever the focus is now.
  void PressCtrlCHere(int holdMs, const std::function<void()>& whileHeld = {}) {
    keyboard_->Key("Control_L", true);
    keyboard_->Key("c", true);
    Pump(holdMs);
    if (whileHeld) whileHeld();
    keyboard_->Key("c", false);
    keyboard_->Key("Control_L", false);
  }

  std::atomic<bool> silent_{false};          // every answer empty
  std::atomic<bool> silentForever_{false};   // no answer at all until the test ends
  std::atomic<bool> oldDoorsClosed_{false};  // both services' old requests refused
  std::atomic<int> answerDelayMs_{0};        // a slow service
  std::atomic<int> googleDelayMs_{0};        // Google alone slow
  // Only translateHtml and iciba's fy/batch answer: every door before them is refused.
  std::atomic<bool> jsonDoorsOnly_{false};
  LineDoorsFake jsonDoors_;
  LoopbackServer server_{[this](const SeenRequest& request) {
    if (silentForever_) return Answer{200, "", "", Fault::NeverAnswer};
    if (jsonDoorsOnly_) return jsonDoors_.Serve(request);
    if (silent_) return Answer{200, "text/plain", ""};
    std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMs_.load()));
    if (!IsIcibaDoor(request.target))
      std::this_thread::sleep_for(std::chrono::milliseconds(googleDelayMs_.load()));
    if (oldDoorsClosed_ && IsOldDoor(request.target))
      return Answer{403, "text/html", "<html><body>Forbidden</body></html>"};
    if (request.target.rfind("/index.php?c=trans", 0) == 0) return IcibaSignedAnswer();
    if (request.target.rfind("/ajax.php", 0) == 0)
      return Answer{200, "application/json", R"({"content":{"out":"你好<br/>"}})"};
    return Answer{200, "application/json", R"([[["谷歌结果","hello",null,null,1]]])"};
  }};
  // The poll timer runs for the whole program, so the tests share one table.
  static inline KeyStateSource* keys_ = nullptr;
  static inline UiTimer* timer_ = nullptr;
  static inline CountingThreads* threads_ = nullptr;
  static inline Hotkeys* hotkeys_ = nullptr;
  std::atomic<std::int32_t> copyPending_{0};
  std::vector<int> exits_;
  std::vector<Text> urls_;  // what would have gone to the browser
  std::unique_ptr<LinuxApp> app_;
  std::unique_ptr<XTestKeyboard> keyboard_;
  std::unique_ptr<OtherClientWindow> other_;  // the application the user copies in
};

}  // namespace talvo::testing
