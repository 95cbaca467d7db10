// The history as the program keeps it: the database in the data folder and the recorder that
// writes into it.
#pragma once

#include <memory>

#include "app/history/history_store.h"
#include "app/history/recorder.h"
#include "platform/folders.h"

namespace talvo::history {

inline constexpr char kHistoryFile[] = "history.db";

class Keeper {
 public:
  // Keeps nothing without a file system or a data folder (tests, talvo-cli).
  Keeper(FileSystem* fs, const Text& dataFolder);

  // Where the windows record; null when nothing is kept.
  HistorySink* sink() { return recorder_.get(); }
  Store* store() { return store_.get(); }
  // The start found a file that was no database and kept it aside.
  bool setAside() const { return setAside_; }
  // The settings' "保存翻译历史": kept in the database for the next runs.
  bool Recording() const { return recorder_ && recorder_->Enabled(); }
  void SetRecording(bool on);

 private:
  std::unique_ptr<Store> store_;
  std::unique_ptr<Recorder> recorder_;  // ended before the store
  bool setAside_ = false;
};

}  // namespace talvo::history
