// The history's search over 100 000 entries, the cost of recording to a press's thread, and
// the memory the program's start takes for opening a history of that size beside an empty
// one (measured in a fresh process each).
// Entries are made of real words (the system's word list) and of Chinese text (the
// zh_CN man pages' words when installed, else common characters), each with two results.
//   talvo_bench_history [FOLDER]   (a scratch folder; /tmp by default)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/history/history_store.h"
#include "app/history/recorder.h"

using namespace talvo;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> Words() {
  std::vector<std::string> words;
  std::ifstream dict("/usr/share/dict/words");
  for (std::string word; std::getline(dict, word);)
    if (word.find('\'') == std::string::npos && word.size() > 2) words.push_back(word);
  if (words.empty())
    for (int i = 0; i < 5000; ++i) words.push_back("word" + std::to_string(i));
  return words;
}

// Three-byte characters of the common CJK block, as text of any Chinese document has them.
std::string ChineseText(std::mt19937& random, int characters) {
  std::uniform_int_distribution<int> pick(0x4E00, 0x4E00 + 3500);
  std::string text;
  for (int i = 0; i < characters; ++i) {
    const int c = pick(random);
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// In a fresh process, what opening the history as the program's start does costs in
// resident memory.
long OpenedKb(const std::filesystem::path& db) {
  const std::string command =
      "/proc/" + std::to_string(getpid()) + "/exe --open '" + db.string() + "'";
  FILE* child = popen(command.c_str(), "r");
  long kb = -1;
  if (child) {
    if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
    pclose(child);
  }
  return kb;
}

double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--open") {
    const long before = ResidentKb();
    bool setAside = false;
    auto store = history::Store::Open(argv[2], {}, setAside);
    if (!store) return 1;
    store->Setting("record", "on");
    std::printf("%ld\n", ResidentKb() - before);
    return 0;
  }
  const std::filesystem::path folder =
      std::filesystem::path(argc > 1 ? argv[1] : "/tmp") / "talvo-bench-history";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const Text path = (folder / "history.db").string();
  bool setAside = false;
  auto store = history::Store::Open(path, {}, setAside);
  if (!store) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  store.reset();
  const long emptyKb = OpenedKb(folder / "history.db");
  store = history::Store::Open(path, {}, setAside);
  const auto words = Words();
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
  constexpr int kEntries = 100'000;
  const auto fillStart = Clock::now();
  for (int i = 0; i < kEntries; ++i) {
    std::string source;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int w = 0; w < count; ++w) source += (w ? " " : "") + words[word(random)];
    const auto id =
        store->Add(i, history::Origin::Press, source,
                   {"谷歌翻译", ChineseText(random, 2 + static_cast<int>(random() % 20))});
    store->AddResult(id, {"有道翻译", ChineseText(random, 2 + static_cast<int>(random() % 30))});
  }
  const double fillS = std::chrono::duration<double>(Clock::now() - fillStart).count();
  std::printf("history of %lld entries written in %.1f s, %.1f MB on disk\n",
              static_cast<long long>(store->Count()), fillS,
              std::filesystem::file_size(folder / "history.db") / 1048576.0);

  store.reset();
  const long fullKb = OpenedKb(folder / "history.db");
  store = history::Store::Open(path, {}, setAside);
  std::printf(
      "opening the history at start: +%ld KB resident with %d entries, +%ld KB empty "
      "(%+ld KB; target <= 3 MB)\n",
      fullKb, kEntries, emptyKb, fullKb - emptyKb);

  std::printf("\n| search over %d entries | median of 21 | found (first 200) |\n|---|---|---|\n",
              kEntries);
  const auto search = [&](const char* what, const std::vector<std::string>& needles) {
    std::vector<double> ms;
    std::size_t found = 0;
    for (int run = 0; run < 21; ++run) {
      const std::string& needle = needles[run % needles.size()];
      const auto start = Clock::now();
      found = store->Search(needle, 200).size();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("| %s | %.1f ms | %zu |\n", what, Median(ms), found);
    return Median(ms);
  };
  std::vector<std::string> english, rare, two, three, absent;
  for (int i = 0; i < 7; ++i) {
    const std::string& w = words[word(random)];
    english.push_back(w.substr(0, std::min<std::size_t>(w.size(), 5)));
    rare.push_back(words[word(random)] + " " + words[word(random)]);
    const std::string zh = ChineseText(random, 3);
    two.push_back(zh.substr(0, 6));
    three.push_back(zh);
    absent.push_back("zqxj" + std::to_string(i));
  }
  double worst = 0;
  worst = std::max(worst, search("a common English substring (5 letters)", english));
  worst = std::max(worst, search("two words that rarely meet", rare));
  worst = std::max(worst, search("two Chinese characters", two));
  worst = std::max(worst, search("three Chinese characters", three));
  worst = std::max(worst, search("a word in no entry", absent));
  worst = std::max(worst, search("one Chinese character absent", {"\xE9\xBE\x98"}));

  // The press hands its result over and goes on; the writing is on the recorder's thread.
  std::vector<double> record;
  {
    history::Recorder recorder(*store);
    for (int i = 0; i < 201; ++i) {
      const auto key = recorder.NewKey();
      const auto start = Clock::now();
      recorder.Record(key, ShownFrom::Press, "a press's text " + std::to_string(i), "谷歌翻译",
                      "一次按键的译文");
      record.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      recorder.Flush();
    }
  }
  std::printf("\nrecording a result on the press's thread: %.1f us (median of 201)\n",
              Median(record));
  std::filesystem::remove_all(folder);
  const bool met = worst <= 50 && fullKb >= 0 && fullKb - emptyKb <= 3 * 1024;
  std::printf(met ? "target met: every search within 50 ms\n"
                  : "target missed: a search took over 50 ms\n");
  return met ? 0 : 1;
}
