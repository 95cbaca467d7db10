// The engines window's logic on a fake view: choose, order, fill in, test, save, and the
// choice back after a restart.
#include "ui/engines_window.h"

#include <gtest/gtest.h>

#include "support/fake_services.h"
#include "support/fakes.h"

namespace talvo {
namespace {

class FakeEnginesView final : public EnginesView {
 public:
  void ShowList(const std::vector<Text>& shown, int at) override {
    lines = shown;
    selected = at;
  }
  void ShowFields(const EngineFields& shown) override { fields = shown; }
  EngineFields ReadFields() override { return fields; }
  void SetNote(const Text& text) override { note = text; }
  void SetTestResult(const Text& text) override { result = text; }
  void SetTestButton(bool on) override { testButton = on; }
  void Deliver(std::function<void()> done) override {
    ++delivered;
    done();
  }
  int delivered = 0;

  std::vector<Text> lines;
  int selected = -1;
  EngineFields fields;
  Text note, result;
  bool testButton = false;
};

class KeepingSecrets final : public SecretStore {
 public:
  std::optional<SealedSecret> Seal(const std::string& name, const std::string& secret) override {
    kept[name] = secret;
    return SealedSecret{"keyring", ""};
  }
  std::optional<std::string> Unseal(const std::string& name, const SealedSecret&) override {
    const auto found = kept.find(name);
    if (found == kept.end()) return std::nullopt;
    return found->second;
  }
  void Forget(const std::string& name) override { kept.erase(name); }
  std::map<std::string, std::string> kept;
};

class NoScripts final : public ScriptEngine {
 public:
  Text Run(const Text&, const Text&, const Text&, const Text&, const Text&) override {
    return Text();
  }
};

struct Harness {
  NoScripts scripts;
  // A chat server that translates and a Google that cannot be reached.
  testing::FakeHttp http{[](const testing::FakeExchange& e) {
    if (e.request.url.find("/chat/completions") == Text::npos) return testing::FakeHttp::Refused();
    if (e.request.headers.empty() || e.request.headers.back().second != "Bearer sk-good")
      return testing::FakeHttp::Ok(R"({"error":{"message":"bad key"}})", 401);
    return testing::FakeHttp::Ok(
        "data: {\"choices\":[{\"delta\":{\"content\":\"你好\"}}]}\n\n"
        "data: [DONE]\n\n");
  }};
  testing::FakeCrypto crypto;
  testing::FakeFileSystem fs;
  KeepingSecrets secrets;
  EngineStorage storage{&fs, &secrets, "C:\\data\\"};
  EngineSet engines{scripts, http, crypto, Endpoints{}};
  FakeEnginesView view;
};

TEST(EnginesWindow, ChooseOrderTestSaveAndTheChoiceIsBackAfterARestart) {
  Harness h;
  EnginesWindow window(h.view, h.engines, h.storage);
  window.OnCreate();
  EXPECT_EQ(h.view.lines, (std::vector<Text>{FromUtf8("√ 谷歌翻译"), FromUtf8("√ 有道翻译"),
                                             FromUtf8("　 DeepL"), FromUtf8("　 大模型翻译"),
                                             FromUtf8("　 百度翻译"), FromUtf8("　 有道智云")}));
  EXPECT_EQ(h.view.fields.fields, 0u);  // Google: nothing to fill in

  // The chat model: a ready choice fills its address and model in.
  window.OnSelect(3);
  EXPECT_EQ(h.view.fields.keyLabel, FromUtf8("API Key（本机模型可不填）"));
  window.OnProviderChanged("deepseek");
  EXPECT_EQ(h.view.fields.settings.baseUrl, "https://api.deepseek.com");
  EXPECT_EQ(h.view.fields.settings.model, "deepseek-v4-flash");
  h.view.fields.settings.baseUrl = "http://127.0.0.1:9/v1";  // a loopback fake
  h.view.fields.settings.key = "sk-wrong";
  h.view.fields.shown = true;
  window.OnTest();
  EXPECT_EQ(
      h.view.result,
      FromUtf8("（密钥被拒绝：请检查密钥、应用ID以及服务是否已开通）\r\n服务的说明：bad key"));
  EXPECT_TRUE(h.view.testButton);
  h.view.fields.settings.key = "sk-good";
  window.OnTest();
  EXPECT_EQ(h.view.result, FromUtf8("你好"));
  // Nothing is in use before it is saved.
  EXPECT_EQ(h.engines.Sections().size(), 2u);

  // First in the list, then saved: the popup's first section from the next press.
  window.OnMoveUp();
  window.OnMoveUp();
  window.OnMoveUp();
  EXPECT_EQ(h.view.selected, 0);
  EXPECT_EQ(h.view.lines.front(), FromUtf8("√ 大模型翻译"));
  window.OnSave();
  EXPECT_EQ(h.view.note, FromUtf8("已保存。密钥保存在系统密钥环（Secret Service）中。"));
  const std::vector<FlowSection> sections = h.engines.Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].heading, FromUtf8("大模型翻译"));
  EXPECT_EQ(sections[0].translate("Hello", {}, {}).text, FromUtf8("你好"));
  EXPECT_EQ(h.secrets.kept.at("chat.key"), "sk-good");
  EXPECT_EQ(h.fs.files.at("C:\\data\\engines.json").find("sk-good"), std::string::npos);

  // A restart: the same choice, read back from the folder and the store.
  const LoadedChoices loaded = LoadEngineChoices(h.fs, h.secrets, h.storage.dataFolder);
  EngineSet restarted(h.scripts, h.http, h.crypto, Endpoints{}, loaded.choices);
  ASSERT_EQ(restarted.Sections().size(), 3u);
  EXPECT_EQ(restarted.Sections()[0].heading, FromUtf8("大模型翻译"));
  EXPECT_EQ(restarted.Sections()[0].translate("Hello", {}, {}).text, FromUtf8("你好"));
}

TEST(EnginesWindow, SaysWhatItCouldNotDo) {
  Harness h;
  h.storage.loaded.setAside = true;
  EnginesWindow window(h.view, h.engines, h.storage);
  window.OnCreate();
  EXPECT_EQ(h.view.note, FromUtf8("原来的设置文件无法读取，已改名为 engines.json.unreadable "
                                  "保留，现在使用默认设置。"));
  // A full disk: said, and the choice still applies to this run.
  h.fs.full = true;
  window.OnSelect(2);
  h.view.fields.shown = true;
  window.OnSave();
  EXPECT_EQ(h.view.note, FromUtf8("保存失败：设置文件无法写入（磁盘已满或没有权限），"
                                  "原来保存的设置没有改变。"));
  EXPECT_EQ(h.engines.Sections().size(), 3u);
  // More than four shown: only the first four show, and it is said.
  h.fs.full = false;
  for (int i = 3; i < 6; ++i) {
    window.OnSelect(i);
    h.view.fields.shown = true;
  }
  window.OnSave();
  EXPECT_NE(h.view.note.find(FromUtf8("最多显示四个")), Text::npos);
  EXPECT_EQ(h.engines.Sections().size(), 4u);
}

// A test still under way when the window goes: its result reaches nothing.
TEST(EnginesWindow, ATestThatEndsAfterTheWindowWentTouchesNothing) {
  Harness h;
  testing::FakeThreads threads;
  {
    EnginesWindow window(h.view, h.engines, h.storage, &threads);
    window.OnCreate();
    window.OnTest();  // Google, through a fake that refuses
    EXPECT_EQ(h.view.result, FromUtf8("（测试中…）"));
    EXPECT_FALSE(h.view.testButton);
  }
  ASSERT_EQ(threads.pending.size(), 1u);
  threads.RunAll();
  EXPECT_EQ(h.view.delivered, 0);
  EXPECT_EQ(h.view.result, FromUtf8("（测试中…）"));
}

}  // namespace
}  // namespace talvo
