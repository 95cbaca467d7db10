// The user's choice of engines, kept between runs in the data folder; keys in the platform's
// store, never in clear text where it has one.
#pragma once

#include <vector>

#include "platform/folders.h"
#include "platform/secrets.h"
#include "translate/engine_table.h"

namespace talvo {

inline constexpr char kEnginesFile[] = "engines.json";
// Where a settings file that cannot be read is kept, beside it.
inline constexpr char kUnreadableEnginesFile[] = "engines.json.unreadable";

struct LoadedChoices {
  std::vector<EngineChoice> choices;  // as saved; none: the defaults
  bool setAside = false;              // the file could not be read and was kept aside
  bool keysMissing = false;           // a saved key could not be taken out of its store
};

// What was saved in dataFolder (a path that ends in its separator). A file that cannot be
// read or understood is renamed to kUnreadableEnginesFile and the defaults are used.
LoadedChoices LoadEngineChoices(FileSystem& fs, SecretStore& secrets, const Text& dataFolder);

struct SavedChoices {
  bool saved = false;        // false: the old file is as it was
  bool keysInFile = false;   // no store took them: they are in the file only the user reads
  bool keysLeftOut = false;  // the store refused a key: it was not saved at all
  std::string keptBy;        // how the keys were put away ("keyring", "dpapi", "file"), if any
};

SavedChoices SaveEngineChoices(FileSystem& fs, SecretStore& secrets, const Text& dataFolder,
                               const std::vector<EngineChoice>& choices);

}  // namespace talvo
