// The history's store on a real SQLite database in a scratch folder: entries and later
// results, substring search in English and Chinese, the bounds, the word book and its
// exports, a file that is no database, writers on many threads and a writer killed mid-write.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/history/history_store.h"
#include "app/history/recorder.h"
#include "app/history/word_book_export.h"
#include "support/native_paths.h"
#include "support/run_program.h"

namespace talvo::history {
namespace {

class HistoryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("talvo-history-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  Text Path() const { return (folder_ / "history.db").string(); }
  std::unique_ptr<Store> OpenStore(Bounds bounds = {}) {
    bool setAside = true;
    auto store = Store::Open(Path(), bounds, setAside);
    EXPECT_FALSE(setAside);
    return store;
  }
  std::filesystem::path folder_;
};

TEST_F(HistoryStore, KeepsEntriesWithTheirResultsNewestFirst) {
  auto store = OpenStore();
  ASSERT_TRUE(store);
  const auto first = store->Add(1000, Origin::Press, "hello world", {"Google", "你好世界"});
  const auto second = store->Add(2000, Origin::Translator, "good morning", {"DeepL", "早上好"});
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(store->AddResult(first, {"iciba", "你好，世界"}));
  ASSERT_TRUE(store->Remove(second));
  EXPECT_FALSE(store->AddResult(second, {"iciba", "早安"}));  // no result without its entry
  store.reset();
  store = OpenStore();  // everything is on disk
  const auto entries = store->Newest(10);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].at, 1000);
  ASSERT_EQ(entries[0].results.size(), 2u);
  EXPECT_EQ(entries[0].results[0].heading, "Google");
  EXPECT_EQ(entries[0].results[1].text, "你好，世界");
  const auto id = store->Add(2000, Origin::Translator, "good morning", {"DeepL", "早上好"});
  EXPECT_EQ(store->Get(id).origin, Origin::Translator);
  EXPECT_EQ(store->Get(id + 100).id, 0);
}

TEST_F(HistoryStore, FindsSubstringsInTheTextAndInEveryResult) {
  auto store = OpenStore();
  const auto a = store->Add(1, Origin::Press, "The quick brown fox", {"Google", "敏捷的棕色狐狸"});
  const auto b = store->Add(2, Origin::Press, "lazy dogs sleep", {"Google", "懒狗睡觉"});
  store->AddResult(b, {"iciba", "懒惰的狗在睡觉 100% sure"});
  const auto ids = [&](const std::string& needle) {
    std::vector<std::int64_t> found;
    for (const Entry& entry : store->Search(needle, 50)) found.push_back(entry.id);
    return found;
  };
  const struct {
    std::string needle;
    std::vector<std::int64_t> found;
  } cases[] = {
      {"uick bro", {a}},  // inside words
      {"QUICK", {a}},     // any case
      {"狐狸", {a}},      // two Chinese characters: shorter than the index's grams
      {"棕色狐", {a}},    // three
      {"睡", {b}},        // one
      {"在睡觉", {b}},    // in the later result only
      {"o", {b, a}},      // newest first
      {"100%", {b}},      // the scan's wildcards are literal
      {"0%", {b}},       {"\"quick\"", {}},  // the index's quotes are literal
      {"elephant", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(c.needle), c.found) << c.needle;
}

TEST_F(HistoryStore, RemovesClearsAndKeepsTheWordBook) {
  auto store = OpenStore();
  const auto kept = store->Add(1, Origin::Press, "serendipity", {"Google", "意外发现"});
  const auto gone = store->Add(2, Origin::Press, "ephemeral", {"Google", "短暂的"});
  store->Add(3, Origin::Press, "ubiquitous", {"Google", "无处不在的"});
  ASSERT_TRUE(store->SetInBook(kept, true, 50));
  ASSERT_TRUE(store->SetNote(kept, "a happy accident"));
  ASSERT_TRUE(store->Remove(gone));
  EXPECT_TRUE(store->Search("短暂", 10).empty());
  EXPECT_TRUE(store->Search("ephem", 10).empty());
  ASSERT_TRUE(store->Clear());
  const auto left = store->Newest(10);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, kept);
  EXPECT_EQ(left[0].note, "a happy accident");
  EXPECT_EQ(store->Book().size(), 1u);
  EXPECT_EQ(store->Search("serendip", 10).size(), 1u);  // still found
  ASSERT_TRUE(store->SetInBook(kept, false, 0));
  EXPECT_TRUE(store->Book().empty());
}

TEST_F(HistoryStore, TheOldestGoBeyondTheBoundButNotTheWordBook) {
  {
    auto store = OpenStore({50, 100LL << 20});
    const auto first = store->Add(0, Origin::Press, "word 0", {"G", "词 0"});
    store->SetInBook(first, true, 1);
    for (int i = 1; i < 130; ++i)
      store->Add(i, Origin::Press, "word " + std::to_string(i), {"G", "词"});
    EXPECT_LE(store->Count(), 130 - 50);  // checked as it goes
  }
  auto store = OpenStore({50, 100LL << 20});  // and when opened
  EXPECT_LE(store->Count(), 50);
  EXPECT_EQ(store->Newest(1)[0].source, "word 129");
  EXPECT_EQ(store->Book().size(), 1u);
  EXPECT_TRUE(store->Search("word 5", 100).size() <= 50u);
}

TEST_F(HistoryStore, AFileThatIsNoDatabaseIsSetAsideAndANewOneStarted) {
  const std::string junk(5000, 'x');
  std::ofstream(folder_ / "history.db", std::ios::binary) << "SQLite format 3" << junk;
  bool setAside = false;
  auto store = Store::Open(Path(), {}, setAside);
  ASSERT_TRUE(store);
  EXPECT_TRUE(setAside);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "history.db.unreadable"));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "history.db.unreadable"), 15 + junk.size());
  EXPECT_NE(store->Add(1, Origin::Press, "fresh", {"G", "新"}), 0);
}

TEST_F(HistoryStore, WritersOnManyThreadsLoseNothing) {
  auto store = OpenStore();
  std::vector<std::thread> writers;
  std::atomic<int> failed{0};
  for (int t = 0; t < 8; ++t)
    writers.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        const auto id = store->Add(i, Origin::Press, "t" + std::to_string(t), {"G", "x"});
        failed += id == 0 || !store->AddResult(id, {"i", "y"});
      }
    });
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(store->Count(), 320);
  for (const Entry& entry : store->Newest(400)) EXPECT_EQ(entry.results.size(), 2u);
}

TEST_F(HistoryStore, AWriterKilledMidWriteLosesOnlyWhatItWasWriting) {
  { OpenStore(); }
  for (int round = 0; round < 3; ++round) {
    const std::int64_t before = OpenStore()->Count();
#ifdef _WIN32
    const char* const writer = "talvo_history_writer.exe";
#else
    const char* const writer = "talvo_history_writer";
#endif
    const auto killed = testing::RunProgram(testing::SiblingPath(writer), {Path(), "300"});
    // Killed: neither an end of its own (0) nor a failure to open or write (2 to 4).
    EXPECT_TRUE(killed.exitCode != 0 && (killed.exitCode < 2 || killed.exitCode > 4))
        << killed.exitCode;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto entries = store->Newest(1'000'000);
    ASSERT_GE(static_cast<std::int64_t>(entries.size()), before + 300);
    // Every entry committed is whole, each writer's numbered without a gap.
    std::int64_t expected = -1;
    for (const Entry& entry : entries) {
      EXPECT_EQ(entry.results.size(), 1u);
      const std::int64_t number = std::stoll(entry.source.substr(6));
      if (expected >= 0 && number != 0) {
        EXPECT_EQ(number, expected);
      }
      expected = number - 1;
    }
    EXPECT_NE(store->Add(1, Origin::Press, "after", {"G", "之后"}), 0);
    store->Remove(store->Newest(1)[0].id);
  }
}

TEST_F(HistoryStore, TheRecorderJoinsAPressesResultsAndStopsWhenSwitchedOff) {
  auto store = OpenStore();
  {
    Recorder recorder(*store, [] { return std::int64_t{42}; });
    const auto key = recorder.NewKey();
    // The second section's result lands first: the entry keeps the sections' order.
    recorder.Record(key, ShownFrom::Press, "text", "iciba", "文字", 1);
    recorder.Record(recorder.NewKey(), ShownFrom::Translator, "other", "DeepL", "其他");
    recorder.Record(key, ShownFrom::Press, "text", "Google", "文本", 0);
    recorder.Record(key, ShownFrom::Press, "text", "Kimi", "");  // no result: nothing
    recorder.SetEnabled(false);
    recorder.Record(recorder.NewKey(), ShownFrom::Press, "secret", "Google", "秘密");
  }  // writes what is queued before it goes
  const auto entries = store->Newest(10);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].source, "text");
  EXPECT_EQ(entries[1].at, 42);
  ASSERT_EQ(entries[1].results.size(), 2u);
  EXPECT_EQ(entries[1].results[1].heading, "iciba");
  EXPECT_EQ(entries[0].origin, Origin::Translator);
}

TEST(WordBookExport, AnkiAndSpreadsheetFilesByteForByte) {
  Entry word;
  word.source = "run-of-the-mill\tthing";
  word.results = {{"Google", "普通的"}, {"iciba", "英 /rʌn/\r\nadj. 普通的 <常见>"}};
  word.note = "R&D";
  word.bookAt = 7;
  EXPECT_EQ(AnkiText({word}),
            "#separator:tab\n#html:true\n"
            "run-of-the-mill thing\tGoogle<br>普通的<br>iciba<br>英 /rʌn/<br>adj. 普通的 "
            "&lt;常见&gt;<br>R&amp;D\n");
  word.source = "say \"hi\", twice";
  EXPECT_EQ(SpreadsheetCsv({word}, [](std::int64_t ms) { return std::to_string(ms); }),
            "\xEF\xBB\xBF"
            "原文,译文,备注,加入时间\r\n"
            "\"say \"\"hi\"\", twice\",\"Google\r\n普通的\r\niciba\r\n英 /rʌn/\r\nadj. 普通的 "
            "<常见>\",\"R&D\",\"7\"\r\n");
}

}  // namespace
}  // namespace talvo::history
