// Where the manifest's UTF-8 code page is not honoured (Windows before 10 1903) the program's
// Text is in the system's ANSI code page; here the Chinese one, 936 (GBK). This program
// carries no manifest: Chinese arrives whole, what GBK cannot hold becomes "?".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "clipboard_put.h"
#include "platform/win32/system/clipboard.h"
#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/services.h"
#include "translate/engines.h"
#include "translate/script_host.h"
#include "wine_fixture.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;

void CopyUnicode(const std::wstring& text) {
  HWND owner = testing::ClipboardOwner();
  testing::PutOnClipboard(owner, {testing::UnicodeItem(text)});
  DestroyWindow(owner);
}

TEST(CodePage936, CopiedChineseIsWholeOtherScriptsAreQuestionMarks) {
  Win32Clipboard clipboard;
  CopyUnicode(L"中文 text");
  EXPECT_EQ(clipboard.ReadText(), "\xd6\xd0\xce\xc4 text");
  CopyUnicode(L"안녕 Việt 中");
  EXPECT_EQ(clipboard.ReadText(), "?? Vi?t \xd6\xd0");
}

// Copied Chinese reaches both services as the same characters, and their Chinese answers
// come back as GBK.
TEST(CodePage936, ChineseReachesTheServicesWhole) {
  LoopbackServer server([](const testing::SeenRequest& request) {
    if (request.target.rfind("/ajax.php", 0) == 0)
      return Answer{200, "application/json", R"({"content":{"out":"你好"}})"};
    return Answer{200, "application/json", R"([[["谷歌结果","hello",null,null,1]]])"};
  });
  auto scripts = testing::RealScriptEngine();
  auto http = testing::RealHttpClient();
  const ServiceHosts hosts = AllAt({"http", "127.0.0.1", server.port()});
  const Text chinese = "\xd6\xd0\xce\xc4";  // 中文
  EXPECT_EQ(GoogleEngine(hosts, *scripts, *http).GoogleTranslate(chinese),
            "\xb9\xc8\xb8\xe8\xbd\xe1\xb9\xfb");  // 谷歌结果
  EXPECT_EQ(IcibaEngine(hosts, *scripts, *http, testing::SharedCrypto()).IcibaTranslate(chinese),
            "\xc4\xe3\xba\xc3");  // 你好
  const auto requests = testing::InServiceOrder(server.requests());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(testing::FormField(requests[0].body, "q"), "中文");
  EXPECT_EQ(testing::FormField(requests[1].body, "w"), "中文");
}

TEST(CodePage936, AnswersOutsideGbkBecomeQuestionMarks) {
  LoopbackServer server([](const auto&) {
    return Answer{200, "text/plain; charset=utf-8", "a\u0E01b"};  // Thai ko kai
  });
  auto http = testing::RealHttpClient();
  EXPECT_EQ(HttpRequest(*http, server.url("/"), "q=x"), "a?b");
  auto scripts = testing::RealScriptEngine();
  EXPECT_EQ(RunScript(*scripts, "function f(a){return 'a' + String.fromCharCode(0x0E01) + 'b';}",
                      "f", ""),
            "a?b");
}

}  // namespace
}  // namespace talvo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new talvo::testing::CodePageEnvironment(936));
  return RUN_ALL_TESTS();
}
