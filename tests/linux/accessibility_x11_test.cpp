// The translator and settings windows as a screen reader meets them: through AT-SPI, from
// another process (talvo_atspi_probe), with real keys from XTest. Runs on a session bus of
// its own with Qt's accessibility bridge on (see the CMake file).
#include <unistd.h>

#include <QCheckBox>
#include <QImage>
#include <algorithm>
#include <sstream>

#include "app_fixture.h"
#include "support/run_program.h"
#include "ui/texts.h"

namespace talvo {
namespace {

using namespace testing;

struct Node {
  std::string role, name, states, actions;
};

std::ostream& operator<<(std::ostream& out, const Node& node) {
  return out << node.role << " \"" << node.name << "\" [" << node.states << "] {" << node.actions
             << "}";
}

class AccessibilityX11 : public AppX11 {
 protected:
  // The probe, run while this program answers its questions.
  ProgramResult Probe(const std::vector<std::string>& args) {
    std::vector<std::string> all{std::to_string(getpid())};
    all.insert(all.end(), args.begin(), args.end());
    auto run = std::async(std::launch::async, [&] { return RunProgram(TALVO_ATSPI_PROBE, all); });
    EXPECT_TRUE(PumpUntil(
        [&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    return run.get();
  }

  std::vector<Node> Tree(const std::string& title) {
    ProgramResult result = Probe({title});
    // The first question starts the accessibility bus; the program joins it a moment later.
    for (int tries = 0; result.exitCode == 2 && tries < 50; ++tries) {
      Pump(100);
      result = Probe({title});
    }
    EXPECT_EQ(result.exitCode, 0) << "no window " << title << " through AT-SPI";
    std::vector<Node> nodes;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      fields.resize(4);
      nodes.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return nodes;
  }

  // The one control of the window that has the focus, as AT-SPI reports it (a text box's
  // viewport, which is no control of its own, reports it as well).
  Node Focused(const std::string& title) {
    std::vector<Node> focused;
    for (const Node& node : Tree(title))
      if (node.states.find("Ff") != std::string::npos) focused.push_back(node);
    EXPECT_EQ(focused.size(), 1u) << ::testing::PrintToString(focused);
    return focused.empty() ? Node{} : focused.front();
  }

  void Tab(bool back = false) {
    if (back) keyboard_->Key("Shift_L", true);
    keyboard_->Key("Tab", true);
    keyboard_->Key("Tab", false);
    if (back) keyboard_->Key("Shift_L", false);
    Pump(150);
  }
  void Escape() {
    keyboard_->Key("Escape", true);
    keyboard_->Key("Escape", false);
  }

  // Opens the window from the menu and gives it the keyboard, as a click on it would.
  void OpenAndActivate(int menuIndex, QWidget& window) {
    Menu(menuIndex);
    ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
    ASSERT_TRUE(TakeFocus(window));
  }
};

TEST_F(AccessibilityX11, SettingsBoxesAreNamedAndTakeTheFocusInTurn) {
  QtSettingsWindow& window = app_->settingsWindow();
  OpenAndActivate(0, window);
  int boxes = 0;
  for (const Node& node : Tree(texts::kSettingsTitle)) {
    if (node.role != "check box") continue;
    ++boxes;
    // "保存翻译历史" is there, greyed: this program keeps no history.
    if (node.name == texts::kRecordHistory) continue;
    EXPECT_TRUE(node.name == texts::kImmediateMode || node.name == texts::kSecondCMode) << node;
    EXPECT_NE(node.states.find('f'), std::string::npos) << node;
  }
  EXPECT_EQ(boxes, 3);

  // From the first box on, Tab and Shift+Tab go round the two modes.
  window.checkBox(CheckBox::First)->setFocus();
  Pump(100);
  EXPECT_EQ(Focused(texts::kSettingsTitle).name, texts::kImmediateMode);
  Tab();
  EXPECT_EQ(Focused(texts::kSettingsTitle).name, texts::kSecondCMode);
  Tab();
  EXPECT_EQ(Focused(texts::kSettingsTitle).name, texts::kImmediateMode);
  Tab(true);
  const Node second = Focused(texts::kSettingsTitle);
  EXPECT_EQ(second.name, texts::kSecondCMode);
  EXPECT_EQ(second.role, "check box");
  Escape();
  EXPECT_TRUE(PumpUntil([&] { return !window.isVisible(); }, 3000));
}

// The box with the keyboard focus shows it where the eye reads, on its caption: the caption
// looks different with the focus on its box than with it on the other box.
TEST_F(AccessibilityX11, TheFocusedSettingsBoxShowsTheFocus) {
  QtSettingsWindow& window = app_->settingsWindow();
  OpenAndActivate(0, window);
  QCheckBox* first = window.checkBox(CheckBox::First);
  const QRect caption(first->geometry().right() + 1, 0, window.width() - first->width() - 8, 44);
  window.checkBox(CheckBox::Second)->setFocus();
  Tab();  // to the first box, from the keyboard
  ASSERT_TRUE(first->hasFocus());
  const QImage focused = window.grab(caption).toImage();
  Tab();
  ASSERT_TRUE(window.checkBox(CheckBox::Second)->hasFocus());
  const QImage unfocused = window.grab(caption).toImage();
  EXPECT_NE(focused, unfocused) << "no focus cue on the first box's caption";
  window.close();
}

// Tab goes through the translator's controls in their order, each with the role and name a
// screen reader announces; the web-site label is a link whose action opens the sites.
TEST_F(AccessibilityX11, TranslatorControlsInOrderWithTheirRoles) {
  QtTranslatorWindow& window = app_->translatorWindow();
  OpenAndActivate(1, window);
  window.input()->setPlainText(QStringLiteral("hello"));
  window.input()->setFocus();
  Pump(100);
  EXPECT_EQ(Focused(texts::kTranslatorTitle).role, "text");
  struct Expected {
    const char* role;
    std::string name;  // "" when any
  };
  const Expected order[] = {
      {"combo box", ""},
      {"push button", texts::kTranslateButton},
      {"link", texts::kWebSitesLabel},
      {"text", ""},
  };
  for (const Expected& expected : order) {
    Tab();
    const Node node = Focused(texts::kTranslatorTitle);
    EXPECT_EQ(node.role, expected.role) << node;
    if (!expected.name.empty()) {
      EXPECT_EQ(node.name, expected.name) << node;
    }
  }
  Tab(true);
  const Node link = Focused(texts::kTranslatorTitle);
  ASSERT_EQ(link.role, "link") << link;
  const std::string action = link.actions.substr(0, link.actions.find(','));
  ASSERT_FALSE(action.empty()) << "the link has no action";
  EXPECT_EQ(Probe({texts::kTranslatorTitle, texts::kWebSitesLabel, action}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return urls_.size() == 4u; }, 3000));
  Escape();
  EXPECT_TRUE(PumpUntil([&] { return !window.isVisible(); }, 3000));
}

// The engines window: every field named by its caption, the key a password field, the
// controls in order from the keyboard, Esc closes it.
TEST_F(AccessibilityX11, EnginesWindowFieldsAreNamedByTheirCaptions) {
  QtEnginesWindow& window = app_->enginesWindow();
  OpenAndActivate(2, window);
  window.list()->setCurrentRow(4);  // 百度翻译: an APP ID and a 密钥
  Pump(100);
  const std::vector<Node> nodes = Tree(texts::kEnginesTitle);
  const auto find = [&](const std::string& name) {
    for (const Node& node : nodes)
      if (node.name == name) return node;
    return Node{};
  };
  EXPECT_EQ(find(texts::kShowInPopup).role, "check box");
  EXPECT_EQ(find(texts::kEngineName).role, "text") << find(texts::kEngineName);
  EXPECT_EQ(find("APP ID").role, "password text") << find("APP ID");
  EXPECT_EQ(find("密钥").role, "password text") << find("密钥");
  for (const char* button :
       {texts::kMoveUp, texts::kMoveDown, texts::kTestButton, texts::kSaveButton})
    EXPECT_EQ(find(button).role, "push button") << button;
  // From the list, Tab reaches the box, the name and the key fields, in the window's order.
  window.list()->setFocus();
  Pump(100);
  std::vector<QWidget*> reached;
  for (int i = 0; i < 12; ++i) {
    Tab();
    reached.push_back(QApplication::focusWidget());
  }
  std::vector<std::size_t> at;
  for (QWidget* field :
       {static_cast<QWidget*>(window.shown()), static_cast<QWidget*>(window.name()),
        static_cast<QWidget*>(window.key()), static_cast<QWidget*>(window.secret())}) {
    const auto found = std::find(reached.begin(), reached.end(), field);
    EXPECT_NE(found, reached.end()) << field->objectName().toStdString() << " never took the focus";
    at.push_back(static_cast<std::size_t>(found - reached.begin()));
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  Escape();
  EXPECT_TRUE(PumpUntil([&] { return !window.isVisible(); }, 3000));
}

// The history window: the search box and the note named by their captions, its buttons and
// the word book's box as such, the search box first; Esc closes it.
TEST_F(AccessibilityX11, HistoryWindowFieldsAreNamedByTheirCaptions) {
  QtHistoryWindow& window = app_->historyWindow();
  OpenAndActivate(3, window);
  EXPECT_EQ(QApplication::focusWidget(), window.search());
  const std::vector<Node> nodes = Tree(texts::kHistoryTitle);
  const auto find = [&](const std::string& name) {
    for (const Node& node : nodes)
      if (node.name == name) return node;
    return Node{};
  };
  EXPECT_EQ(find(texts::kSearchLabel).role, "text") << find(texts::kSearchLabel);
  EXPECT_EQ(find(texts::kNoteLabel).role, "text") << find(texts::kNoteLabel);
  EXPECT_EQ(find(texts::kBookOnly).role, "check box");
  EXPECT_EQ(find(texts::kMenuHistory).role, "list") << find(texts::kMenuHistory);
  for (const char* button : {texts::kCopyButton, texts::kTranslateAgain, texts::kDeleteButton,
                             texts::kExportAnki, texts::kExportCsv, texts::kClearHistory})
    EXPECT_EQ(find(button).role, "push button") << button;
  Escape();
  EXPECT_TRUE(PumpUntil([&] { return !window.isVisible(); }, 3000));
}

}  // namespace
}  // namespace talvo
