// The engines window and the popup with the user's engines, in the real Linux program under
// Xvfb: choose a chat model in the window, order it first, save; the popup streams its
// section in; after a restart the choice is back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/engine_settings.h"
#include "app_fixture.h"
#include "platform/folders.h"
#include "platform/secrets.h"
#include "support/keyed_fake.h"

namespace talvo::testing {
namespace {

class EnginesX11 : public AppX11 {
 protected:
  void SetUp() override {
    // No Secret Service in this session: the keys stay in the user's own file.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/talvo-test-bus", 1);
    AppX11::SetUp();
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    AppX11::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // The program started again, with what its data folder holds.
  void Restart() {
    PumpUntil([] { return threads_->running() == 0; }, 5000);
    app_.reset();
    EngineStorage storage{&SystemFileSystem(), &SystemSecretStore(), folder_.string() + "/"};
    storage.loaded = LoadEngineChoices(*storage.fs, *storage.secrets, storage.dataFolder);
    const Endpoint loopback{"http", "127.0.0.1", server_.port()};
    app_ = std::make_unique<LinuxApp>(
        *hotkeys_, copyPending_, [this](int code) { exits_.push_back(code); },
        Endpoints{AllAt(loopback), AllAt(loopback), false,
                  Endpoint{"http", "127.0.0.1", keyed_.port()}},
        [this](const Text& url) { urls_.push_back(url); }, std::move(storage));
    app_->Load();
    Pump(300);
  }

  LoopbackServer keyed_{[](const SeenRequest& r) {
    return KeyedServices(r).value_or(Answer{404, "text/plain", ""});
  }};
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("talvo-engines-" + std::to_string(std::random_device{}()));
  LoopbackServer chat_{[](const SeenRequest& r) { return StreamedChat(r, "sk-x"); }};
};

TEST_F(EnginesX11, ChosenInTheWindowStreamedInThePopupAndBackAfterARestart) {
  Restart();
  Menu(2);  // 翻译引擎
  QtEnginesWindow& window = app_->enginesWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Talvo翻译（翻译引擎）QQBrisvane"));
  ASSERT_EQ(window.list()->count(), 6);
  window.list()->setCurrentRow(3);
  Pump(50);
  EXPECT_EQ(window.name()->text(), QString::fromUtf8("大模型翻译"));
  EXPECT_TRUE(window.provider()->isVisibleTo(&window));
  EXPECT_EQ(window.key()->echoMode(), QLineEdit::Password);
  window.provider()->setCurrentIndex(window.provider()->findData("other"));
  window.baseUrl()->setText(QString::fromStdString(chat_.url("/v1")));
  window.model()->setText("m");
  window.key()->setText(" sk-x\n");  // pasted with a space and a line break
  window.shown()->setChecked(true);
  window.test()->click();
  EXPECT_TRUE(PumpUntil(
      [&] { return window.result()->toPlainText() == QString::fromUtf8("你好世界"); }, 5000))
      << window.result()->toPlainText().toStdString();
  for (int i = 0; i < 3; ++i) window.up()->click();
  EXPECT_EQ(window.list()->currentRow(), 0);
  window.save()->click();
  EXPECT_TRUE(window.note()->text().startsWith(QString::fromUtf8("已保存。")));
  window.close();

  QtQuickWindow& popup = app_->quickWindow();
  popup.close();
  // The application copies as it sees the key.
  PressCtrlC(100, [&] { CopyElsewhere("Hello, world"); });
  // The first words show before the answer has ended, then the rest.
  EXPECT_TRUE(PumpUntil(
      [&] { return ResultText().startsWith(QString::fromUtf8("大模型翻译\n你好\n")); }, 5000))
      << ResultText().toStdString();
  EXPECT_TRUE(PumpUntil(
      [&] {
        return ResultText() ==
               QString::fromUtf8("大模型翻译\n你好世界\n\n谷歌翻译\n谷歌结果\n\n有道翻译\n你好");
      },
      10000))
      << ResultText().toStdString();

  // A restart: the choice and the key are back, from the data folder and the store.
  Restart();
  std::vector<Text> headings;
  for (const FlowSection& section : app_->core().engines.Sections())
    headings.push_back(section.heading);
  EXPECT_EQ(headings, (std::vector<Text>{"大模型翻译", "谷歌翻译", "有道翻译"}));
  EXPECT_EQ(app_->core().engines.Sections()[0].translate("Hello", {}, {}).text, "你好世界");
  Menu(2);
  QtEnginesWindow& again = app_->enginesWindow();
  ASSERT_TRUE(PumpUntil([&] { return again.isVisible(); }, 2000));
  EXPECT_EQ(again.list()->item(0)->text(), QString::fromUtf8("√ 大模型翻译"));
  EXPECT_EQ(again.key()->text(), QString::fromUtf8("sk-x"));
  EXPECT_EQ(again.baseUrl()->text(), QString::fromStdString(chat_.url("/v1")));
  again.close();
}

// Each engine with a key, through its fake: the popup shows all four; the translator window
// lists them and translates with each.
TEST_F(EnginesX11, EachKeyedEngineFromThePopupAndTheTranslatorWindow) {
  Restart();
  app_->core().engines.Choose(KeyedChoicesAt("http://127.0.0.1:" + std::to_string(keyed_.port())));
  app_->quickWindow().close();
  PressCtrlC(100, [&] { CopyElsewhere("Good morning"); });
  EXPECT_TRUE(PumpUntil([&] { return ResultText() == QString::fromUtf8(kKeyedPopupText); }, 10000))
      << ResultText().toStdString();
  app_->quickWindow().close();

  Menu(1);  // 翻译器
  QtTranslatorWindow& window = app_->translatorWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  ASSERT_EQ(window.engines()->count(), 4);
  EXPECT_EQ(window.engines()->itemText(1), QString::fromUtf8("大模型翻译"));
  const char* expected[] = {"深度", "聊天", "百度", "有道"};
  window.input()->setPlainText(QStringLiteral("x"));
  for (int i = 0; i < 4; ++i) {
    window.engines()->setCurrentIndex(i);
    window.button()->click();
    EXPECT_TRUE(PumpUntil(
        [&] { return window.result()->toPlainText() == QString::fromUtf8(expected[i]); }, 10000))
        << i << ": " << window.result()->toPlainText().toStdString();
    PumpUntil([&] { return window.button()->isEnabled(); }, 5000);
  }
  window.close();
}

}  // namespace
}  // namespace talvo::testing
