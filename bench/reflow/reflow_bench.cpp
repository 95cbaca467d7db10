// How well the reflow gives back the paragraphs of real text and leaves alone what is no
// wrapped prose: for terminal, PDF, plain-text and mail copies of the manual pages
// bench/reflow/make_corpus.sh renders, and for the Markdown files and Debian changelogs it
// collects, the share of multi-line paragraphs sent whole, of structure lines (headings, tags,
// code, table rows, short lines) kept apart and of words hyphenated at a line end joined
// right; for tables, code, poems, lists and text one paragraph a line, the share of lines kept
// byte for byte; for all, words glued and copies a second reflow changes; and the time a press
// takes to reflow a page and a 3 MB copy. Ends with 1 when a held target is missed (with
// --all-targets, also an open one).
//   talvo_bench_reflow CORPUS_DIR [--show NAME|KIND] [--all-targets]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "reflow/corpus.h"
#include "reflow/documents.h"
#include "text/characters.h"
#include "text/reflow.h"
#include "text/utf8.h"
#include "translate/translation.h"

namespace {

using namespace talvo;
using namespace talvo::bench;

struct Tally {
  int pages = 0, paragraphs = 0, whole = 0, structure = 0, kept = 0, hyphens = 0, right = 0;
  int unheld = 0;    // true units the copy does not hold on lines of their own
  int glued = 0;     // words written together that the true text has apart
  int unstable = 0;  // copies whose reflowed text the reflow changes again
  void Add(const Tally& t) {
    pages += t.pages, paragraphs += t.paragraphs, whole += t.whole, structure += t.structure;
    kept += t.kept, hyphens += t.hyphens, right += t.right, unheld += t.unheld;
    glued += t.glued, unstable += t.unstable;
  }
};

// Copies that must pass unchanged: how many lines stayed as they were, byte for byte.
struct Kept {
  int copies = 0, changed = 0, lines = 0, kept = 0, glued = 0, unstable = 0;
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsLetter(const std::string& s, std::size_t at, std::size_t& length) {
  const char32_t c = CodePointAt(s, at, length);
  return characters::Letter(c) && !characters::JoinsWithoutSpace(c);
}

// Each word broken at a line end with a hyphen, and whether the reflow joined it as the
// true text has it.
void CountHyphens(const Sample& sample, const std::string& reflowed, Tally& tally) {
  const std::string reference = Normalized(sample.reference, false);
  const std::string output = Normalized(reflowed, false);
  const auto lines = Lines(sample.copied);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    std::string a = Normalized(lines[i], false);
    const std::string b = Normalized(lines[i + 1], false);
    if (a.size() < 2 || a.back() != '-') continue;
    a.pop_back();
    std::size_t start = a.size(), length = 0;
    while (start > 0) {
      const std::size_t prev = LastStart(a, 0, start);
      if (!IsLetter(a, prev, length)) break;
      start = prev;
    }
    std::size_t bodyStart = b.find_first_not_of("> ");
    if (start == a.size() || bodyStart == std::string::npos) continue;
    std::size_t end = bodyStart;
    while (end < b.size() && IsLetter(b, end, length)) end += length;
    if (end == bodyStart) continue;
    const std::string left = a.substr(start), right = b.substr(bodyStart, end - bodyStart);
    std::string correct;
    if (reference.find(left + "-" + right) != std::string::npos)
      correct = left + "-" + right;
    else if (reference.find(left + right) != std::string::npos)
      correct = left + right;
    else
      continue;
    ++tally.hyphens;
    if (output.find(correct) != std::string::npos) ++tally.right;
  }
}

Tally Score(const Sample& sample, bool show) {
  Tally tally;
  tally.pages = 1;
  tally.unheld = sample.unheld;
  const std::string reflowed = Reflow(sample.copied);
  std::map<std::string, int> units;
  for (const std::string& line : Lines(reflowed)) {
    const std::string unit = Normalized(line, sample.loose);
    if (!unit.empty()) ++units[unit];
  }
  for (std::size_t i = 0; i < sample.truth.size(); ++i) {
    const auto found = units.find(Normalized(sample.truth[i], sample.loose));
    const bool match = found != units.end() && found->second > 0;
    if (match) --found->second;
    (sample.multiLine[i] ? tally.paragraphs : tally.structure)++;
    (sample.multiLine[i] ? tally.whole : tally.kept) += match;
    if (show && !match)
      std::printf("  missed %s: %s\n", sample.multiLine[i] ? "paragraph" : "structure",
                  sample.truth[i].c_str());
  }
  CountHyphens(sample, reflowed, tally);
  tally.glued = GluedWords(sample.copied, reflowed, sample.reference);
  tally.unstable = Reflow(reflowed) != reflowed;
  if (show && tally.unstable) std::printf("---- reflowed again\n%s\n", Reflow(reflowed).c_str());
  if (show)
    std::printf("---- copied\n%s\n---- reflowed\n%s\n", sample.copied.c_str(), reflowed.c_str());
  return tally;
}

// PDF copies are also measured cut into passages of this many lines, as a reader selects a
// passage rather than a page: the margin must then be found from a few lines.
constexpr std::size_t kPassage = 12;
const std::string kPassages = "pdf, passages of " + std::to_string(kPassage) + " lines";

double Share(int part, int all) {
  return all ? 100.0 * part / all : 100.0;
}

// Each copy of a kind that must pass unchanged, through the reflow.
void ScoreKept(const std::string& name, const std::string& copy, bool show, Kept& tally) {
  const std::string reflowed = Reflow(copy);
  ++tally.copies;
  std::map<std::string, int> out;
  for (const std::string& line : Lines(reflowed)) ++out[line];
  for (const std::string& line : Lines(copy)) {
    ++tally.lines;
    if (out[line]-- > 0) ++tally.kept;
  }
  tally.changed += reflowed != copy;
  tally.glued += GluedWords(copy, reflowed, copy);
  tally.unstable += Reflow(reflowed) != reflowed;
  if (show && reflowed != copy)
    std::printf("==== %s changed\n---- copied\n%s\n---- reflowed\n%s\n", name.c_str(), copy.c_str(),
                reflowed.c_str());
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(dir))
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The press reflows only what the engines take: the time for a page-sized copy and for
// copies of 3 MB (man pages in a terminal, English and Chinese, repeated), the median of a
// few runs, beside the whole copy's reflow.
void PrintPressTimes(const std::filesystem::path& corpus) {
  using Clock = std::chrono::steady_clock;
  const auto median = [](const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
      const auto start = Clock::now();
      run();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  };
  std::printf(
      "\n| copy reflowed at a press | size | press (its first %zu characters) | whole copy |\n"
      "|---|---|---|---|\n",
      kMaxTextCharacters);
  for (const char* page : {"bash.term", "zh_CN-man.1.term"}) {
    const std::string text = Read(corpus / page);
    if (text.empty()) continue;
    std::string big;
    while (big.size() < 3'000'000) big += text;
    for (const std::string& copy : {FirstCharacters(text, kMaxTextCharacters), big}) {
      const double press = median([&] { ReflowHead(copy, kMaxTextCharacters); });
      const double whole = median([&] { Reflow(copy); });
      std::printf("| %s | %.1f KB | %.2f ms | %.1f ms |\n", page, copy.size() / 1024.0, press,
                  whole);
    }
  }
}

// A reader's selection of a screenful.
constexpr std::size_t kScreenful = 24;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: talvo_bench_reflow CORPUS_DIR [--show NAME] [--all-targets]\n");
    return 2;
  }
  const std::string show = argc >= 4 && std::string(argv[2]) == "--show" ? argv[3] : "";
  const bool allTargets = argc >= 3 && std::string(argv[argc - 1]) == "--all-targets";
  const std::filesystem::path corpus = argv[1];
  std::map<std::string, Tally> kinds;
  std::map<std::string, Kept> keptKinds;
  const auto score = [&](const std::string& kind, const Sample& sample) {
    const bool showIt = show == sample.name + ":" + kind || show == sample.name;
    if (showIt) std::printf("==== %s (%s)\n", sample.name.c_str(), kind.c_str());
    const Tally tally = Score(sample, showIt);
    // --show KIND: how many paragraphs each copy of the kind missed.
    if (show == kind)
      std::printf("%s: %d of %d paragraphs missed\n", sample.name.c_str(),
                  tally.paragraphs - tally.whole, tally.paragraphs);
    kinds[kind].Add(tally);
  };
  for (const auto& widePath : Files(corpus)) {
    if (widePath.extension() != ".wide") continue;
    const std::string name = widePath.stem().string();
    const std::string wide = Read(widePath);
    auto path = widePath;
    const bool cjk =
        name.rfind("zh_CN-", 0) == 0 || name.rfind("ja-", 0) == 0 || name.rfind("ko-", 0) == 0;
    score(cjk ? "cjk terminal" : "terminal",
          TerminalSample(name, Read(path.replace_extension(".term")), wide));
    if (std::filesystem::exists(path.replace_extension(".pdfwide"))) {
      const Sample pdf = PdfSample(name, Read(path.replace_extension(".pdf")),
                                   Read(path.replace_extension(".pdfwide")), wide);
      score("pdf", pdf);
      Tally passages;
      for (const Sample& copy : ShortCopies(pdf, kPassage)) passages.Add(Score(copy, false));
      passages.pages = 1;
      kinds[kPassages].Add(passages);
    }
    if (!cjk) {
      score("plain text, 72 columns", PlainSample(name, wide, 72, ""));
      score("mail, quoted", PlainSample(name, wide, 76, "> "));
      score("mail, quoted twice", PlainSample(name, wide, 76, ">> "));
    }
  }
  // Text people wrapped, and the same Markdown one paragraph a line.
  for (const auto& path : Files(corpus / "md")) {
    const std::string source = Read(path);
    score("markdown", MarkdownSample(path.filename().string(), source));
    const std::string lines = OneParagraphALine(source);
    int at = 0;
    for (const std::string& copy : Passages(lines, kScreenful))
      ScoreKept(path.filename().string() + "#" + std::to_string(at++), copy,
                show == path.filename().string() + ":lines" || show == "lines-md",
                keptKinds["lines-md"]);
  }
  for (const auto& path : Files(corpus / "changelog"))
    score("changelog", ChangelogSample(path.filename().string(), Read(path)));
  if (std::filesystem::is_directory(corpus / "keep"))
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "keep")) {
      const std::string kind = entry.path().filename().string();
      for (const auto& path : Files(entry.path())) {
        const std::string text = Read(path);
        const auto copies = kind == "poems" ? FortuneEntries(text) : Passages(text, kScreenful);
        int at = 0;
        for (const std::string& copy : copies) {
          const std::string name = path.filename().string() + "#" + std::to_string(at++);
          ScoreKept(name, copy, show == kind || show == name, keptKinds[kind]);
        }
      }
    }
  std::printf(
      "| copy | pages | multi-line paragraphs sent whole | structure lines kept apart | "
      "hyphenated words joined right | words glued | changed by a second reflow |\n"
      "|---|---|---|---|---|---|---|\n");
  // Held: the man page figures, people's wrapped prose (Markdown, changelogs) whole at 90 %,
  // and for every kind no word glued and a second reflow that changes nothing. Open: 99.5 %
  // of the lines of text that is no wrapped prose kept; reported, and enforced with
  // --all-targets.
  bool met = true;
  std::vector<std::string> open, missed;
  const auto openTarget = [&](bool reached, const std::string& what) {
    if (!reached) open.push_back(what);
  };
  for (const auto& [kind, t] : kinds) {
    std::printf(
        "| %s | %d | %.1f %% (%d of %d) | %.1f %% (%d of %d) | %.1f %% (%d of %d) | %d | %d |\n",
        kind.c_str(), t.pages, Share(t.whole, t.paragraphs), t.whole, t.paragraphs,
        Share(t.kept, t.structure), t.kept, t.structure, Share(t.right, t.hyphens), t.right,
        t.hyphens, t.glued, t.unstable);
    met = met && t.glued == 0 && t.unstable == 0;
    if (kind == kPassages) continue;  // reported beside the pages, no target of its own
    const bool people = kind == "markdown" || kind == "changelog";
    const double wholeTarget = kind == "pdf" || people ? 90 : 95;
    const bool reached = Share(t.whole, t.paragraphs) >= wholeTarget &&
                         Share(t.kept, t.structure) >= 95 && Share(t.right, t.hyphens) >= 90;
    if (!reached) missed.push_back(kind);
    met = met && reached;
  }
  std::printf(
      "\n| must pass unchanged | copies | lines kept | copies changed | words glued | changed by "
      "a second reflow |\n|---|---|---|---|---|---|\n");
  for (const auto& [kind, t] : keptKinds) {
    std::printf("| %s | %d | %.2f %% (%d of %d) | %d | %d | %d |\n", kind.c_str(), t.copies,
                Share(t.kept, t.lines), t.kept, t.lines, t.changed, t.glued, t.unstable);
    met = met && t.glued == 0 && t.unstable == 0;
    openTarget(Share(t.kept, t.lines) >= 99.5, kind + " lines kept >= 99.5 %");
  }
  PrintPressTimes(corpus);
  for (const auto& [kind, t] : kinds)
    if (t.unheld)
      std::printf("%s: %d true units left out, the copy does not hold them on lines of their own\n",
                  kind.c_str(), t.unheld);
  for (const std::string& kind : missed) std::printf("target missed: %s\n", kind.c_str());
  for (const std::string& target : open) std::printf("open target missed: %s\n", target.c_str());
  if (kinds.empty()) std::printf("no pages in %s\n", argv[1]);
  if (allTargets) met = met && open.empty();
  std::printf(met && !kinds.empty() ? "targets met\n" : "a target missed\n");
  return met && !kinds.empty() ? 0 : 1;
}
