#include "ui/engines_window.h"

#include <algorithm>
#include <mutex>

#include "translate/keyed/chat.h"
#include "ui/reason_line.h"
#include "ui/texts.h"

namespace talvo {

// What a test's thread may still reach once it ends: the view while the window exists (the
// thread can outlive it), whether the window is open, and which test is the last.
struct EnginesWindow::Alive {
  std::mutex mutex;
  EnginesView* view = nullptr;
  bool open = true;   // on the window's thread only
  unsigned test = 0;  // counts the tests, so that only the last one's result shows
  void Deliver(std::function<void()> done) {
    const std::lock_guard lock(mutex);
    if (view) view->Deliver(std::move(done));
  }
};

std::vector<Text> EngineListLines(const std::vector<EngineChoice>& choices) {
  std::vector<Text> lines;
  for (const EngineChoice& choice : choices)
    lines.push_back(FromUtf8(choice.shown ? texts::kShownMark : texts::kHiddenMark) +
                    HeadingOf(choice));
  return lines;
}

EnginesWindow::EnginesWindow(EnginesView& view, EngineSet& engines, EngineStorage& storage,
                             ThreadStarter* threads)
    : view_(view),
      engines_(engines),
      storage_(storage),
      threads_(threads),
      alive_(std::make_shared<Alive>()) {
  alive_->view = &view;
}

EnginesWindow::~EnginesWindow() {
  const std::lock_guard lock(alive_->mutex);
  alive_->open = false;
  alive_->view = nullptr;
}

void EnginesWindow::OnCreate() {
  alive_->open = true;
  choices_ = engines_.Choices();
  selected_ = 0;
  Show();
  view_.SetTestResult(Text());
  view_.SetTestButton(true);
  // What the start found, until something is saved.
  Text note;
  if (storage_.loaded.setAside) note += FromUtf8(texts::kSettingsSetAside);
  if (storage_.loaded.keysMissing) note += FromUtf8(texts::kKeysMissing);
  view_.SetNote(note);
}

void EnginesWindow::OnDestroying() {
  alive_->open = false;
}

void EnginesWindow::TakeFields() {
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= choices_.size()) return;
  const EngineFields typed = view_.ReadFields();
  EngineChoice& choice = Selected();
  choice.shown = typed.shown;
  const EngineRow& row = *FindEngineRow(choice.id);  // every choice is a row of the table
  // A heading left as the table's is not kept as a name of its own.
  choice.name = typed.name == FromUtf8(row.heading) ? Text() : typed.name;
  const unsigned fields = row.fields;
  KeyedSettings& s = choice.settings;
  if (fields & kFieldKey) s.key = typed.settings.key;
  if (fields & kFieldSecret) s.secret = typed.settings.secret;
  if (fields & kFieldBaseUrl) s.baseUrl = typed.settings.baseUrl;
  if (fields & kFieldModel) s.model = typed.settings.model;
  if (fields & kFieldProvider) s.provider = typed.settings.provider;
}

void EnginesWindow::Show() {
  view_.ShowList(EngineListLines(choices_), selected_);
  const EngineChoice& choice = Selected();
  const EngineRow& row = *FindEngineRow(choice.id);
  view_.ShowFields({choice.shown, HeadingOf(choice), row.fields, choice.settings,
                    FromUtf8(row.keyLabel), FromUtf8(row.secretLabel)});
}

void EnginesWindow::OnSelect(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= choices_.size() || index == selected_) return;
  TakeFields();
  selected_ = index;
  Show();
  view_.SetTestResult(Text());
}

void EnginesWindow::OnMoveUp() {
  MoveSelected(-1);
}

void EnginesWindow::OnMoveDown() {
  MoveSelected(+1);
}

void EnginesWindow::MoveSelected(int by) {
  const int to = selected_ + by;
  if (to < 0 || static_cast<std::size_t>(to) >= choices_.size()) return;
  TakeFields();
  std::swap(Selected(), choices_[static_cast<std::size_t>(to)]);
  selected_ = to;
  Show();
}

void EnginesWindow::OnProviderChanged(const std::string& provider) {
  TakeFields();
  EngineChoice& choice = Selected();
  const ChatProvider* before = FindChatProvider(choice.settings.provider);
  const ChatProvider* after = FindChatProvider(provider);
  KeyedSettings& s = choice.settings;
  // The ready choice's address and model replace the last one's, never what the user typed.
  const auto mine = [&](const Text& value, const char* ready) {
    return !value.empty() && !(before && value == ready);
  };
  if (after && !mine(s.baseUrl, before ? before->baseUrl : "")) s.baseUrl = after->baseUrl;
  if (after && !mine(s.model, before ? before->model : "")) s.model = after->model;
  s.provider = provider;
  Show();
}

void EnginesWindow::OnTest() {
  TakeFields();
  const std::shared_ptr<const Engine> engine = engines_.Make(Selected());
  if (!engine) return;
  view_.SetTestButton(false);
  view_.SetTestResult(FromUtf8(texts::kTesting));
  const unsigned test = ++alive_->test;
  const auto run = [this, engine, test, alive = alive_] {
    const Translation result = engine->Translate(FromUtf8(texts::kTestSample), {}, {});
    const Text shown = result.text.empty() ? ReasonLine(result) : result.text;
    // Runs on the window's thread, and only while the view exists.
    alive->Deliver([this, alive, test, shown] {
      if (!alive->open || alive->test != test) return;
      view_.SetTestResult(shown);
      view_.SetTestButton(true);
    });
  };
  if (threads_ && threads_->StartDetached(run)) return;
  run();
}

void EnginesWindow::OnSave() {
  TakeFields();
  engines_.Choose(choices_);
  choices_ = engines_.Choices();
  Show();
  const auto shown = std::count_if(choices_.begin(), choices_.end(),
                                   [](const EngineChoice& c) { return c.shown; });
  Text note;
  if (storage_.fs && storage_.secrets) {
    const SavedChoices saved =
        SaveEngineChoices(*storage_.fs, *storage_.secrets, storage_.dataFolder, choices_);
    note = !saved.saved                ? FromUtf8(texts::kSaveFailed)
           : saved.keptBy == "keyring" ? FromUtf8(texts::kKeysInKeyring)
           : saved.keptBy == "dpapi"   ? FromUtf8(texts::kKeysByDpapi)
           : saved.keptBy == "file"    ? FromUtf8(texts::kKeysInFile)
                                       : FromUtf8(texts::kSavedNoKeys);
    if (saved.keysLeftOut) note += FromUtf8(texts::kKeysLeftOut);
    if (saved.saved) storage_.loaded = {};
  } else {
    note = FromUtf8(texts::kSavedNoKeys);
  }
  if (shown > static_cast<long>(kMostSections)) note += FromUtf8(texts::kMoreThanFour);
  view_.SetNote(note);
}

}  // namespace talvo
