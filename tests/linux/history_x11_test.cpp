// The history in the real Linux program under Xvfb: two presses in another application
// appear in the history window newest first with both engines' results; the search finds
// one; the popup's word book button adds the translation it shows, and the word book's Anki
// export is written byte for byte; after a restart all of it is still there.
#include <sys/stat.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/engine_settings.h"
#include "app_fixture.h"
#include "platform/folders.h"
#include "platform/secrets.h"

namespace talvo::testing {
namespace {

class HistoryX11 : public AppX11 {
 protected:
  void SetUp() override {
    AppX11::SetUp();
    std::filesystem::create_directories(folder_);
    Restart();
  }
  void TearDown() override {
    AppX11::TearDown();
    app_.reset();
    std::filesystem::remove_all(folder_);
  }
  void Restart() {
    PumpUntil([] { return threads_->running() == 0; }, 5000);
    app_.reset();
    EngineStorage storage{&SystemFileSystem(), &SystemSecretStore(), folder_.string() + "/"};
    const Endpoint loopback{"http", "127.0.0.1", server_.port()};
    app_ = std::make_unique<LinuxApp>(
        *hotkeys_, copyPending_, [this](int code) { exits_.push_back(code); },
        Endpoints{AllAt(loopback), AllAt(loopback)},
        [this](const Text& url) { urls_.push_back(url); }, std::move(storage));
    app_->Load();
    Pump(300);
  }
  void Translate(const std::string& text) {
    app_->quickWindow().resultBox()->clear();
    PressCtrlC(100, [&] { CopyElsewhere(text); });
    ASSERT_TRUE(PumpUntil(
        [&] { return ResultText() == QString::fromUtf8("谷歌翻译\n谷歌结果\n\n有道翻译\n你好"); },
        10000))
        << ResultText().toStdString();
  }
  // The export's file dialog, answered as a user goes to a folder and presses Enter on the
  // name it suggests.
  void AnswerSaveDialog(const std::string& folder) {
    QTimer::singleShot(200, [folder] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog || dialog->objectName() != "talvo-export" || !dialog->isVisible()) continue;
        dialog->setDirectory(QString::fromStdString(folder));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      }
    });
  }
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("talvo-history-" + std::to_string(std::random_device{}()));
};

TEST_F(HistoryX11, PressesAreKeptSearchedAndTheWordBookExported) {
  app_->quickWindow().close();  // the welcome, shown and active at the start
  Pump(300);
  Translate("first copied text");
  app_->quickWindow().close();
  Translate("second copied text");
  QAction* book = app_->quickWindow().bookAction();
  EXPECT_EQ(app_->quickWindow().menuBar()->actions().at(1), book);  // beside 菜单
  ASSERT_TRUE(PumpUntil([&] { return book->isEnabled(); }, 2000));
  book->trigger();
  EXPECT_EQ(book->text(), QString::fromUtf8("已加入生词本"));
  EXPECT_FALSE(book->isEnabled());

  // Written on the recorder's thread: the window shows what is there when it opens.
  ASSERT_TRUE(PumpUntil([&] { return app_->core().history.store()->Count() == 2; }, 5000));
  Menu(3);  // 历史记录
  QtHistoryWindow& window = app_->historyWindow();
  ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Talvo翻译（历史记录）QQBrisvane"));
  ASSERT_EQ(window.list()->count(), 2);
  EXPECT_TRUE(window.list()->item(0)->text().contains("second copied text"));
  EXPECT_TRUE(window.list()->item(0)->text().startsWith(QString::fromUtf8("★ ")));
  EXPECT_TRUE(window.list()->item(1)->text().contains("first copied text"));
  EXPECT_EQ(window.entry()->toPlainText(),
            QString::fromUtf8("second copied text\n\n谷歌翻译\n谷歌结果\n\n有道翻译\n你好"));
  window.search()->setText("irst cop");
  ASSERT_EQ(window.list()->count(), 1);
  EXPECT_TRUE(window.list()->item(0)->text().contains("first copied text"));
  window.search()->clear();

  window.bookOnly()->setChecked(true);
  ASSERT_EQ(window.list()->count(), 1);
  window.note()->setText(QString::fromUtf8("第二次"));
  window.saveNote()->click();
  const std::string anki = folder_.string() + "/生词本-Anki.txt";
  AnswerSaveDialog(folder_.string());
  window.exportAnki()->click();
  EXPECT_EQ(window.status()->text().toStdString(), "已导出：" + anki);
  std::ifstream in(anki, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes,
            "#separator:tab\n#html:true\nsecond copied text\t谷歌翻译<br>谷歌结果<br>有道翻译<br>"
            "你好<br>第二次\n");
  window.close();

  // The database is the user's alone, and all of it is back after a restart.
  struct stat info {};
  ASSERT_EQ(stat((folder_ / "history.db").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Restart();
  Menu(3);
  QtHistoryWindow& again = app_->historyWindow();
  ASSERT_TRUE(PumpUntil([&] { return again.isVisible(); }, 2000));
  EXPECT_EQ(again.list()->count(), 2);
  again.close();
}

}  // namespace
}  // namespace talvo::testing
