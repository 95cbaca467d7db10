#include "app/history/keeper.h"

namespace talvo::history {

Keeper::Keeper(FileSystem* fs, const Text& dataFolder) {
  if (!fs || dataFolder.empty()) return;
  const Text path = dataFolder + kHistoryFile;
  // Made first as an empty file readable by the user alone; the database and its journal
  // files take its rights.
  if (!fs->FindEntry(path)) fs->WriteWholeFile(path, std::string());
  store_ = Store::Open(path, Bounds{}, setAside_);
  if (!store_) return;
  recorder_ = std::make_unique<Recorder>(*store_);
  recorder_->SetEnabled(store_->Setting("record", "on") == "on");
}

void Keeper::SetRecording(bool on) {
  if (!recorder_) return;
  recorder_->SetEnabled(on);
  store_->SetSetting("record", on ? "on" : "off");
}

}  // namespace talvo::history
