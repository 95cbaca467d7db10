// The engines window and the popup with the user's engines, in the real Windows program under
// Wine: choose a chat model in the window, order it first, test, save; the popup streams its
// section in; the saved choice comes back from the data folder and DPAPI, and no key is in
// the folder in clear text.
#include <fstream>
#include <iterator>

#include "app/engine_settings.h"
#include "app_fixture.h"
#include "support/keyed_fake.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;
using W = Win32EnginesWindow;

class EnginesWine : public AppWine {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.Load()); }
  HWND Item(int id) { return GetDlgItem(app_.enginesWindow(), id); }
  // A change the user makes in a list or combo box, with the notification it sends.
  void Choose(int id, UINT set, WPARAM index, WORD notification) {
    SendMessageA(Item(id), set, index, 0);
    SendMessageA(app_.enginesWindow(), WM_COMMAND, MAKEWPARAM(id, notification),
                 reinterpret_cast<LPARAM>(Item(id)));
  }
  void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }

  LoopbackServer chat_{[](const SeenRequest& r) { return StreamedChat(r, "sk-wine"); }};
};

TEST_F(EnginesWine, ChosenInTheWindowStreamedInThePopupAndSavedWithDpapi) {
  SendMessageA(app_.quickWindow(), WM_COMMAND, static_cast<WPARAM>(MenuItem::Engines), 0);
  HWND window = app_.enginesWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(WideText(window), Wide("Talvo翻译（翻译引擎）QQBrisvane"));
  ASSERT_EQ(SendMessageA(Item(W::kListId), LB_GETCOUNT, 0, 0), 6);
  Choose(W::kListId, LB_SETCURSEL, 3, LBN_SELCHANGE);
  EXPECT_EQ(WideText(Item(W::kNameId)), Wide("大模型翻译"));
  EXPECT_TRUE(IsWindowVisible(Item(W::kBaseUrlId)));
  EXPECT_TRUE(GetWindowLongA(Item(W::kKeyId), GWL_STYLE) & ES_PASSWORD);
  Choose(W::kProviderId, CB_SETCURSEL, 0, CBN_SELCHANGE);  // DeepSeek
  EXPECT_EQ(WindowText(Item(W::kBaseUrlId)), "https://api.deepseek.com");
  SetWindowTextA(Item(W::kBaseUrlId), chat_.url("/v1").c_str());
  SetWindowTextA(Item(W::kKeyId), "sk-wine");
  SendMessageA(Item(W::kShownId), BM_SETCHECK, BST_CHECKED, 0);
  Click(W::kTestId);
  EXPECT_TRUE(
      PumpUntil([&] { return WindowText(Item(W::kResultId)) == FromUtf8("你好世界"); }, 10000))
      << WindowText(Item(W::kResultId));
  for (int i = 0; i < 3; ++i) Click(W::kUpId);
  EXPECT_EQ(SendMessageA(Item(W::kListId), LB_GETCURSEL, 0, 0), 0);
  Click(W::kSaveId);
  EXPECT_EQ(WindowText(Item(W::kNoteId)), FromUtf8(texts::kKeysByDpapi));
  SendMessageA(window, WM_CLOSE, 0, 0);

  // The popup: the chat model's first words before its answer ends, then the rest.
  SendMessageA(app_.quickWindow(), WM_CLOSE, 0, 0);
  SendCtrlC("hello");
  EXPECT_TRUE(PumpUntil(
      [&] { return WindowText(ResultBox()).rfind(FromUtf8("大模型翻译\r\n你好\r\n"), 0) == 0; },
      30000))
      << WindowText(ResultBox());
  const Text whole =
      FromUtf8("大模型翻译\r\n你好世界\r\n\r\n谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == whole; }, 30000))
      << WindowText(ResultBox());

  // The key is sealed for the user: nowhere in the folder in clear text.
  std::ifstream file(dataFolder_ + kEnginesFile, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("\"dpapi\""), std::string::npos);
  EXPECT_EQ(saved.find("sk-wine"), std::string::npos);
  // What the next start finds: the same choice, and the key back.
  const LoadedChoices loaded =
      LoadEngineChoices(SystemFileSystem(), SystemSecretStore(), dataFolder_);
  ASSERT_FALSE(loaded.choices.empty());
  EXPECT_EQ(loaded.choices[0].id, "chat");
  EXPECT_TRUE(loaded.choices[0].shown);
  EXPECT_EQ(loaded.choices[0].settings.key, "sk-wine");
  EXPECT_EQ(loaded.choices[0].settings.provider, "deepseek");
}

// Each engine with a key, through its fake: the popup shows all four; the translator window
// lists them and translates with each.
TEST_F(EnginesWine, EachKeyedEngineFromThePopupAndTheTranslatorWindow) {
  app_.core().engines.Choose(KeyedChoicesAt("http://127.0.0.1:" + std::to_string(server_.port())));
  SendMessageA(app_.quickWindow(), WM_CLOSE, 0, 0);
  SendCtrlC("Good morning");
  Text expected = FromUtf8(kKeyedPopupText);
  for (std::size_t at = 0; (at = expected.find('\n', at)) != Text::npos; at += 2)
    expected.insert(at, "\r");
  EXPECT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == expected; }, 30000))
      << WindowText(ResultBox());

  using T = Win32TranslatorWindow;
  SendMessageA(app_.quickWindow(), WM_COMMAND, static_cast<WPARAM>(MenuItem::Translator), 0);
  HWND translator = app_.translatorWindow();
  ASSERT_TRUE(IsWindow(translator));
  HWND engines = GetDlgItem(translator, T::kEngineId);
  ASSERT_EQ(SendMessageA(engines, CB_GETCOUNT, 0, 0), 4);
  SetWindowTextA(GetDlgItem(translator, T::kInputId), "x");
  const char* results[] = {"深度", "聊天", "百度", "有道"};
  for (int i = 0; i < 4; ++i) {
    SendMessageA(engines, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    HWND button = GetDlgItem(translator, T::kButtonId);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil(
        [&] { return WindowText(GetDlgItem(translator, T::kResultId)) == FromUtf8(results[i]); },
        30000))
        << i << ": " << WindowText(GetDlgItem(translator, T::kResultId));
    PumpUntil([&] { return IsWindowEnabled(button) != FALSE; }, 10000);
  }
  SendMessageA(translator, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace talvo
