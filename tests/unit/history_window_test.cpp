// The history window's logic over a fake view and a real store: the list newest first, a
// search, an entry's texts, delete and its neighbour, the word book with its note, clearing
// with a confirmation, exports written through the file system, and the notes it gives.
#include "ui/history_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/history/history_store.h"
#include "app/history/recorder.h"
#include "ui/texts.h"

namespace talvo {
namespace {

struct FakeHistoryView : HistoryView {
  void ShowList(const std::vector<Text>& shown, int at) override { lines = shown, selected = at; }
  void ShowEntry(const Text& shown) override { entry = shown; }
  Text SearchText() override { return search; }
  void ShowNote(const Text& shown, bool canEdit) override { note = shown, editable = canEdit; }
  Text NoteText() override { return typedNote; }
  void SetBookButton(const Text& caption, bool enabled) override {
    bookButton = caption + (enabled ? "" : " (off)");
  }
  void EnableEntryButtons(bool enabled) override { entryButtons = enabled; }
  void SetStatus(const Text& shown) override { status = shown; }
  bool Confirm(const Text& question) override {
    asked = question;
    return answer;
  }
  void CopyText(const Text& text) override { copied = text; }
  Text AskSavePath(const Text& suggested, const Text&) override {
    suggestedName = suggested;
    return savePath;
  }
  std::vector<Text> lines;
  int selected = -2;
  Text entry, search, note, typedNote, bookButton, status, asked, copied, suggestedName, savePath;
  bool editable = false, entryButtons = false, answer = true;
};

struct MemoryFiles : FileSystem {
  std::optional<Text> UserDataFolder() override { return std::nullopt; }
  Text Separator() const override { return "/"; }
  bool FindEntry(const Text& path) override { return files.count(path) > 0; }
  bool CreateFolder(const Text&) override { return true; }
  std::optional<std::string> ReadWholeFile(const Text& path) override {
    if (!files.count(path)) return std::nullopt;
    return files[path];
  }
  bool WriteWholeFile(const Text& path, const std::string& bytes) override {
    if (failWrites) return false;
    files[path] = bytes;
    return true;
  }
  bool RenameFile(const Text&, const Text&) override { return false; }
  std::map<Text, std::string> files;
  bool failWrites = false;
};

class HistoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("talvo-history-window-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    bool setAside = false;
    store_ = history::Store::Open((folder_ / "history.db").string(), {}, setAside);
    ASSERT_TRUE(store_);
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      ids_.push_back(store_->Add(i * 1000, history::Origin::Press, "text " + n + "\nline two",
                                 {"谷歌翻译", "译文 " + n}));
    }
    store_->AddResult(ids_[2], {"有道翻译", "第二个 3"});
  }
  void TearDown() override {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  HistoryParts Parts() {
    return {store_.get(),
            false,
            [] { return true; },
            &files_,
            [this](const Text& text) { again_.push_back(text); },
            [](std::int64_t ms) { return "t" + std::to_string(ms); },
            [] { return std::int64_t{77}; }};
  }
  std::filesystem::path folder_;
  std::unique_ptr<history::Store> store_;
  std::vector<std::int64_t> ids_;
  MemoryFiles files_;
  std::vector<Text> again_;
  FakeHistoryView view_;
};

TEST_F(HistoryWindowTest, ListsNewestFirstAndShowsTheSelectedEntryInFull) {
  HistoryWindow window(view_, Parts());
  window.OnCreate();
  ASSERT_EQ(view_.lines.size(), 3u);
  EXPECT_EQ(view_.lines[0], FromUtf8("t3000  text 3  →  译文 3"));
  EXPECT_EQ(view_.selected, 0);
  EXPECT_EQ(view_.entry,
            FromUtf8("text 3\r\nline two\r\n\r\n谷歌翻译\r\n译文 3\r\n\r\n有道翻译\r\n第二个 3"));
  EXPECT_EQ(view_.bookButton, FromUtf8(texts::kAddToBook));
  EXPECT_FALSE(view_.editable);
  window.OnSelect(2);
  EXPECT_EQ(view_.entry, FromUtf8("text 1\r\nline two\r\n\r\n谷歌翻译\r\n译文 1"));
  window.OnCopy();
  EXPECT_EQ(view_.copied, view_.entry);
  window.OnTranslateAgain();
  EXPECT_EQ(again_, std::vector<Text>{"text 1\nline two"});
}

TEST_F(HistoryWindowTest, SearchesDeletesAndKeepsItsPlace) {
  HistoryWindow window(view_, Parts());
  window.OnCreate();
  view_.search = FromUtf8("第二");
  window.OnSearch();
  ASSERT_EQ(view_.lines.size(), 1u);
  view_.search.clear();
  window.OnSearch();
  window.OnSelect(1);
  window.OnDelete();  // "text 2": "text 1" moves up into its place
  ASSERT_EQ(view_.lines.size(), 2u);
  EXPECT_EQ(view_.selected, 1);
  EXPECT_EQ(view_.entry.substr(0, 6), "text 1");
  window.OnDelete();
  window.OnDelete();
  EXPECT_TRUE(view_.lines.empty());
  EXPECT_FALSE(view_.entryButtons);
  EXPECT_EQ(view_.bookButton, FromUtf8(texts::kAddToBook) + " (off)");
}

TEST_F(HistoryWindowTest, TheWordBookItsNoteAndItsExports) {
  HistoryWindow window(view_, Parts());
  window.OnCreate();
  window.OnSelect(1);
  window.OnToggleBook();
  EXPECT_EQ(view_.bookButton, FromUtf8(texts::kRemoveFromBook));
  EXPECT_TRUE(view_.editable);
  EXPECT_EQ(view_.lines[1], FromUtf8("★ t2000  text 2  →  译文 2"));
  view_.typedNote = FromUtf8("常用");
  window.OnSaveNote();
  window.OnBookOnly(true);
  ASSERT_EQ(view_.lines.size(), 1u);
  EXPECT_EQ(view_.lines[0], FromUtf8("★ t77  text 2  →  译文 2"));  // when it was added
  EXPECT_EQ(view_.note, FromUtf8("常用"));

  view_.savePath = "/out/book.txt";
  window.OnExportAnki();
  EXPECT_EQ(files_.files["/out/book.txt"],
            "#separator:tab\n#html:true\ntext 2<br>line two\t谷歌翻译<br>译文 2<br>常用\n");
  EXPECT_EQ(view_.status, FromUtf8(texts::kExported) + "/out/book.txt");
  view_.savePath = "/out/book.csv";
  window.OnExportCsv();
  EXPECT_EQ(
      files_.files["/out/book.csv"],
      "\xEF\xBB\xBF" + FromUtf8("原文,译文,备注,加入时间\r\n\"text 2\nline two\",\"谷歌翻译\r\n"
                                "译文 2\",\"常用\",\"t77\"\r\n"));
  view_.savePath.clear();  // cancelled: nothing written
  files_.files.clear();
  window.OnExportCsv();
  EXPECT_TRUE(files_.files.empty());
  files_.failWrites = true;
  view_.savePath = "/full/disk.csv";
  window.OnExportCsv();
  EXPECT_EQ(view_.status, FromUtf8(texts::kExportFailed));
}

TEST_F(HistoryWindowTest, ClearsOnlyWhenConfirmedAndKeepsTheWordBook) {
  store_->SetInBook(ids_[0], true, 5);
  HistoryWindow window(view_, Parts());
  window.OnCreate();
  view_.answer = false;
  window.OnClear();
  EXPECT_EQ(view_.asked, FromUtf8(texts::kConfirmClear));
  EXPECT_EQ(view_.lines.size(), 3u);
  view_.answer = true;
  window.OnClear();
  ASSERT_EQ(view_.lines.size(), 1u);
  EXPECT_EQ(view_.entry.substr(0, 6), "text 1");
}

TEST_F(HistoryWindowTest, SaysWhatHappenedToTheHistory) {
  const struct {
    bool store, setAside, recording;
    const char* status;
  } cases[] = {
      {false, false, true, texts::kNoHistory},
      {true, true, true, texts::kHistorySetAside},
      {true, false, false, texts::kNotRecording},
      {true, false, true, ""},
  };
  for (const auto& c : cases) {
    FakeHistoryView view;
    HistoryParts parts = Parts();
    if (!c.store) parts.store = nullptr;
    parts.setAside = c.setAside;
    parts.recording = [recording = c.recording] { return recording; };
    HistoryWindow window(view, parts);
    window.OnCreate();
    EXPECT_EQ(view.status, FromUtf8(c.status));
    EXPECT_EQ(view.lines.size(), c.store ? 3u : 0u);
  }
}

TEST_F(HistoryWindowTest, TheBookButtonOfAStreamedTranslationLandsWhenItIsWritten) {
  history::Recorder recorder(*store_);
  const auto key = recorder.NewKey();
  recorder.AddToBook(key);  // clicked while the first words streamed in
  recorder.Record(key, ShownFrom::Press, "streamed", "Kimi", "流式");
  recorder.Flush();
  ASSERT_EQ(store_->Book().size(), 1u);
  EXPECT_EQ(store_->Book()[0].source, "streamed");
}

}  // namespace
}  // namespace talvo
