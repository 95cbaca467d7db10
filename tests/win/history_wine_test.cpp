// The history in the real Windows program under Wine: two presses appear in the history
// window newest first with both engines' results; the search finds one; the popup's word
// book button adds the translation it shows, and the word book's Anki export is written
// byte for byte through the system's save dialog.
#include <fstream>
#include <iterator>
#include <thread>

#include "app_fixture.h"
// After windows.h, which they need.
#include <commdlg.h>
#include <dlgs.h>

#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;
using H = Win32HistoryWindow;

class HistoryWine : public AppWine {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.Load()); }
  HWND Item(int id) { return GetDlgItem(app_.historyWindow(), id); }
  void Translate(const char* text) {
    SetWindowTextA(ResultBox(), "");
    SendCtrlC(FromUtf8(text));
    const Text both = FromUtf8("谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好");
    ASSERT_TRUE(PumpUntil([&] { return WindowText(ResultBox()) == both; }, 30000))
        << WindowText(ResultBox());
  }
  Text ListLine(int index) {
    char line[512] = {};
    SendMessageA(Item(H::kListId), LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(line));
    return line;
  }
};

TEST_F(HistoryWine, PressesAreKeptSearchedAndTheWordBookExported) {
  SendMessageA(app_.quickWindow(), WM_CLOSE, 0, 0);
  Translate("first copied text");
  Translate("second copied text");
  // The word book's command beside 菜单 in the menu bar.
  HMENU bar = GetMenu(app_.quickWindow());
  const auto caption = [&] {
    char text[64] = {};
    GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
    return Text(text);
  };
  EXPECT_EQ(GetMenuItemID(bar, 1), static_cast<UINT>(Win32QuickWindow::kBookId));
  ASSERT_TRUE(PumpUntil([&] { return !(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED); }, 5000));
  SendMessageA(app_.quickWindow(), WM_COMMAND, Win32QuickWindow::kBookId, 0);
  EXPECT_EQ(caption(), FromUtf8(texts::kAddedToBook));
  EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
  history::Store* store = app_.core().history.store();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return store->Count() == 2 && store->Book().size() == 1; }, 5000));

  SendMessageA(app_.quickWindow(), WM_COMMAND, static_cast<WPARAM>(MenuItem::History), 0);
  HWND window = app_.historyWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(WideText(window), Wide("Talvo翻译（历史记录）QQBrisvane"));
  ASSERT_EQ(SendMessageA(Item(H::kListId), LB_GETCOUNT, 0, 0), 2);
  EXPECT_NE(ListLine(0).find("second copied text"), Text::npos);
  EXPECT_EQ(ListLine(0).rfind(FromUtf8("★ "), 0), 0u);
  EXPECT_NE(ListLine(1).find("first copied text"), Text::npos);
  EXPECT_EQ(WindowText(Item(H::kEntryId)),
            FromUtf8("second copied text\r\n\r\n谷歌翻译\r\n谷歌结果\r\n\r\n有道翻译\r\n你好"));
  SetWindowTextA(Item(H::kSearchId), "irst cop");  // the edit control says it changed
  ASSERT_EQ(SendMessageA(Item(H::kListId), LB_GETCOUNT, 0, 0), 1);
  EXPECT_NE(ListLine(0).find("first copied text"), Text::npos);
  SetWindowTextA(Item(H::kSearchId), "");

  SendMessageA(Item(H::kBookOnlyId), BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageA(Item(H::kListId), LB_GETCOUNT, 0, 0), 1);
  SetWindowTextA(Item(H::kNoteId), FromUtf8("第二次").c_str());
  SendMessageA(Item(H::kSaveNoteId), BM_CLICK, 0, 0);

  // The save dialog, answered as a user types a path and presses Enter.
  const Text path = dataFolder_ + "book.txt";
  std::thread user([path] {
    for (int tries = 0; tries < 200; ++tries) {
      Sleep(50);
      HWND dialog = FindWindowA("#32770", nullptr);
      if (!dialog) continue;
      SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(path.c_str()));
      SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.c_str()));
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      return;
    }
  });
  SendMessageA(Item(H::kExportAnkiId), BM_CLICK, 0, 0);
  user.join();
  EXPECT_EQ(WindowText(Item(H::kStatusId)), FromUtf8(texts::kExported) + path);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes,
            "#separator:tab\n#html:true\nsecond copied text\t谷歌翻译<br>谷歌结果<br>有道翻译<br>"
            "你好<br>第二次\n");
  SendMessageA(window, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace talvo
