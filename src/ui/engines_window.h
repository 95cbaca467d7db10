// The engines window's logic: which engines the popup shows and in what order, each one's
// key and other fields, a test of them, and saving all of it for the next runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_settings.h"
#include "platform/threads.h"
#include "ui/engine_set.h"

namespace talvo {

// What the window shows of the selected engine's fields; a field it does not have is hidden.
struct EngineFields {
  bool shown = false;   // "在弹出窗口中显示"
  Text name;            // its heading
  unsigned fields = 0;  // EngineField bits the engine has
  KeyedSettings settings;
  Text keyLabel, secretLabel;  // what the key fields are called for this engine
};

class EnginesView {
 public:
  virtual ~EnginesView() = default;
  // The list, one line an engine in order, and which is selected.
  virtual void ShowList(const std::vector<Text>& lines, int selected) = 0;
  virtual void ShowFields(const EngineFields& fields) = 0;
  // What the user typed or ticked in the fields of the selected engine.
  virtual EngineFields ReadFields() = 0;
  virtual void SetNote(const Text& note) = 0;
  virtual void SetTestResult(const Text& text) = 0;
  virtual void SetTestButton(bool enabled) = 0;
  // Runs `done` on the window's thread soon; callable from any thread; dropped when the
  // window is gone.
  virtual void Deliver(std::function<void()> done) = 0;
};

// Where the choices are kept; no file system: kept for this run only.
struct EngineStorage {
  FileSystem* fs = nullptr;
  SecretStore* secrets = nullptr;
  Text dataFolder;
  LoadedChoices loaded = {};  // what the start found, for the window's note
};

class EnginesWindow {
 public:
  EnginesWindow(EnginesView& view, EngineSet& engines, EngineStorage& storage,
                ThreadStarter* threads = nullptr);
  ~EnginesWindow();
  EnginesWindow(const EnginesWindow&) = delete;
  EnginesWindow& operator=(const EnginesWindow&) = delete;

  // The choices as they are in use, the first engine selected.
  void OnCreate();
  void OnSelect(int index);
  void OnMoveUp();
  void OnMoveDown();
  // The chat model's ready choice changed: its address and model are filled in.
  void OnProviderChanged(const std::string& provider);
  // Translates a short text with the selected engine as its fields are now.
  void OnTest();
  // Applies the choices (from the next press) and writes them for the next runs.
  void OnSave();
  // About to close: a test under way shows nothing any more.
  void OnDestroying();

 private:
  EngineChoice& Selected() { return choices_[static_cast<std::size_t>(selected_)]; }
  void TakeFields();
  void MoveSelected(int by);
  void Show();
  Text StorageNote() const;

  EnginesView& view_;
  EngineSet& engines_;
  EngineStorage& storage_;
  ThreadStarter* threads_;
  std::vector<EngineChoice> choices_;
  int selected_ = 0;
  struct Alive;
  std::shared_ptr<Alive> alive_;
};

// The lines of the list: each heading, with a mark for the shown ones.
std::vector<Text> EngineListLines(const std::vector<EngineChoice>& choices);

}  // namespace talvo
