// The engines' settings between runs: what is saved comes back, keys only through the
// store, and a file that cannot be read never costs more than the defaults.
#include "app/engine_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fakes.h"

namespace talvo {
namespace {

// Seals by turning the key around, so that a key in clear text in the file shows.
class FakeSecrets final : public SecretStore {
 public:
  std::optional<SealedSecret> Seal(const std::string& name, const std::string& secret) override {
    if (refuse) return std::nullopt;
    sealedNames.push_back(name);
    return SealedSecret{"fake", std::string(secret.rbegin(), secret.rend())};
  }
  std::optional<std::string> Unseal(const std::string&, const SealedSecret& sealed) override {
    if (lost || sealed.how != "fake") return std::nullopt;
    return std::string(sealed.value.rbegin(), sealed.value.rend());
  }
  void Forget(const std::string& name) override { forgotten.push_back(name); }
  bool refuse = false, lost = false;
  std::vector<std::string> sealedNames, forgotten;
};

const Text kFolder = "C:\\data\\";

std::vector<EngineChoice> Chosen() {
  std::vector<EngineChoice> choices = CompleteChoices();
  for (EngineChoice& c : choices) {
    if (c.id == "chat") {
      c.shown = true;
      c.name = FromUtf8("深度求索");
      c.settings = {"sk-chat-123", "", "https://api.deepseek.com", "deepseek-v4-flash", "deepseek"};
    }
    if (c.id == "baidu") c.settings = {"2015063000000001", "baidu-secret-456"};
  }
  std::rotate(choices.begin(), choices.begin() + 3, choices.end());  // chat first
  return choices;
}

bool Same(const std::vector<EngineChoice>& a, const std::vector<EngineChoice>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const KeyedSettings &x = a[i].settings, &y = b[i].settings;
    if (a[i].id != b[i].id || a[i].shown != b[i].shown || a[i].name != b[i].name ||
        x.key != y.key || x.secret != y.secret || x.baseUrl != y.baseUrl || x.model != y.model ||
        x.provider != y.provider)
      return false;
  }
  return true;
}

TEST(EngineSettings, WhatIsSavedComesBackAndNoKeyIsInTheFile) {
  testing::FakeFileSystem fs;
  FakeSecrets secrets;
  const SavedChoices saved = SaveEngineChoices(fs, secrets, kFolder, Chosen());
  EXPECT_TRUE(saved.saved);
  EXPECT_FALSE(saved.keysInFile);
  const std::string& file = fs.files.at(kFolder + "engines.json");
  for (const char* key : {"sk-chat-123", "baidu-secret-456", "2015063000000001"})
    EXPECT_EQ(file.find(key), std::string::npos) << key;
  EXPECT_EQ(secrets.sealedNames,
            (std::vector<std::string>{"chat.key", "baidu.key", "baidu.secret"}));
  const LoadedChoices loaded = LoadEngineChoices(fs, secrets, kFolder);
  EXPECT_FALSE(loaded.setAside || loaded.keysMissing);
  EXPECT_TRUE(Same(loaded.choices, Chosen()));
  // A key emptied is taken out of the store too.
  std::vector<EngineChoice> cleared = Chosen();
  cleared[0].settings.key.clear();
  SaveEngineChoices(fs, secrets, kFolder, cleared);
  EXPECT_NE(std::find(secrets.forgotten.begin(), secrets.forgotten.end(), "chat.key"),
            secrets.forgotten.end());
}

TEST(EngineSettings, AFileThatCannotBeReadIsKeptAsideAndTheDefaultsUsed) {
  testing::FakeFileSystem base;
  FakeSecrets secrets;
  SaveEngineChoices(base, secrets, kFolder, Chosen());
  const std::string whole = base.files.at(kFolder + "engines.json");
  struct Case {
    const char* what;
    std::string bytes;
    bool unreadable;
  } cases[] = {{"cut in half", whole.substr(0, whole.size() / 2), false},
               {"garbage", std::string("\x00\xff garbage {{[", 14), false},
               {"another shape", R"({"engines":{"id":"chat"}})", false},
               {"an engine that is not an object", R"({"engines":[1,2]})", false},
               {"no permission", whole, true}};
  for (const Case& c : cases) {
    testing::FakeFileSystem fs;
    fs.files[kFolder + "engines.json"] = c.bytes;
    fs.found.insert(kFolder + "engines.json");
    if (c.unreadable) fs.unreadable.insert(kFolder + "engines.json");
    const LoadedChoices loaded = LoadEngineChoices(fs, secrets, kFolder);
    EXPECT_TRUE(loaded.choices.empty()) << c.what;
    EXPECT_TRUE(loaded.setAside) << c.what;
    EXPECT_EQ(fs.files.count(kFolder + "engines.json"), 0u) << c.what;
    EXPECT_EQ(fs.files.at(kFolder + "engines.json.unreadable"), c.bytes) << c.what;
  }
  // Never saved: the defaults, nothing said.
  testing::FakeFileSystem none;
  const LoadedChoices fresh = LoadEngineChoices(none, secrets, kFolder);
  EXPECT_TRUE(fresh.choices.empty());
  EXPECT_FALSE(fresh.setAside);
}

TEST(EngineSettings, AFullDiskOrARefusingStoreLosesNothingSaved) {
  testing::FakeFileSystem fs;
  FakeSecrets secrets;
  SaveEngineChoices(fs, secrets, kFolder, Chosen());
  const std::string before = fs.files.at(kFolder + "engines.json");
  fs.full = true;
  EXPECT_FALSE(SaveEngineChoices(fs, secrets, kFolder, CompleteChoices()).saved);
  EXPECT_EQ(fs.files.at(kFolder + "engines.json"), before);
  // A store that refuses: the key is left out, never written in its place.
  fs.full = false;
  secrets.refuse = true;
  const SavedChoices saved = SaveEngineChoices(fs, secrets, kFolder, Chosen());
  EXPECT_TRUE(saved.saved && saved.keysLeftOut);
  EXPECT_EQ(fs.files.at(kFolder + "engines.json").find("sk-chat-123"), std::string::npos);
  // A key its store lost: the rest comes back, and it is said.
  secrets.refuse = false;
  SaveEngineChoices(fs, secrets, kFolder, Chosen());
  secrets.lost = true;
  const LoadedChoices loaded = LoadEngineChoices(fs, secrets, kFolder);
  EXPECT_TRUE(loaded.keysMissing);
  EXPECT_EQ(loaded.choices.front().id, "chat");
  EXPECT_TRUE(loaded.choices.front().settings.key.empty());
}

}  // namespace
}  // namespace talvo
