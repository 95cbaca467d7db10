// The table of engines and the user's choice of them.
#include <gtest/gtest.h>

#include "support/fake_services.h"
#include "translate/engine_table.h"
#include "ui/engine_set.h"

namespace talvo {
namespace {

std::vector<std::string> Ids(const std::vector<EngineChoice>& choices) {
  std::vector<std::string> ids;
  for (const EngineChoice& c : choices) ids.push_back(c.id + (c.shown ? "+" : ""));
  return ids;
}

TEST(EngineChoices, CompletedInTheUsersOrder) {
  EXPECT_EQ(Ids(CompleteChoices()),
            (std::vector<std::string>{"google+", "iciba+", "deepl", "chat", "baidu", "youdao"}));
  std::vector<EngineChoice> saved(4);
  saved[0].id = "chat";
  saved[0].shown = true;
  saved[1].id = "nonesuch";  // an engine of a later version: left out
  saved[2].id = "iciba";
  saved[3].id = "chat";  // a repeat: the first counts
  EXPECT_EQ(Ids(CompleteChoices(saved)),
            (std::vector<std::string>{"chat+", "iciba", "google", "deepl", "baidu", "youdao"}));
}

TEST(EngineChoices, HeadingsAreTheTablesUnlessNamed) {
  EngineChoice google{"google", true, {}, {}};
  EXPECT_EQ(HeadingOf(google), FromUtf8("谷歌翻译"));
  EngineChoice iciba{"iciba", true, {}, {}};
  EXPECT_EQ(HeadingOf(iciba), FromUtf8("有道翻译"));
  EngineChoice chat{"chat", true, FromUtf8("DeepSeek 翻译"), {}};
  EXPECT_EQ(HeadingOf(chat), FromUtf8("DeepSeek 翻译"));
}

class NoScripts final : public ScriptEngine {
 public:
  Text Run(const Text&, const Text&, const Text&, const Text&, const Text&) override {
    return Text();
  }
};

// The popup's sections: the shown engines in order, four at most; a new choice counts from
// the next press, and an engine whose settings stayed keeps what it remembers.
TEST(EngineChoices, SectionsAreTheShownOnesInOrderFourAtMost) {
  NoScripts scripts;
  testing::FakeHttp http([](const testing::FakeExchange&) { return testing::FakeHttp::Refused(); });
  testing::FakeCrypto crypto;
  EngineSet set(scripts, http, crypto, Endpoints{});
  std::vector<Text> headings;
  for (const FlowSection& s : set.Sections()) headings.push_back(s.heading);
  EXPECT_EQ(headings, (std::vector<Text>{FromUtf8("谷歌翻译"), FromUtf8("有道翻译")}));

  std::vector<EngineChoice> all = set.Choices();
  for (EngineChoice& c : all) c.shown = true;
  std::swap(all[0], all[5]);
  set.Choose(all);
  headings.clear();
  for (const FlowSection& s : set.Sections()) headings.push_back(s.heading);
  EXPECT_EQ(headings, (std::vector<Text>{FromUtf8("有道智云"), FromUtf8("有道翻译"),
                                         FromUtf8("DeepL"), FromUtf8("大模型翻译")}));
  // A keyed engine with nothing filled in says so, and sends nothing.
  const Translation none = set.Sections()[0].translate("word", {}, {});
  EXPECT_EQ(none.refusal, Refusal::NoKey);
  EXPECT_TRUE(http.seen().empty());
}

}  // namespace
}  // namespace talvo
