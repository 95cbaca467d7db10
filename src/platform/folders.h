// The small part of the file system the program touches: one special folder, a search,
// folder creation, and the whole-file reads and safe replacements of its settings.
#pragma once

#include <optional>
#include <string>

#include "platform/text.h"

namespace talvo {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The per-user application-data folder (Linux: the XDG data folder), or nothing.
  virtual std::optional<Text> UserDataFolder() = 0;
  // The path separator of the platform: "\\" or "/".
  virtual Text Separator() const = 0;
  // A directory-entry search for the exact path text: like a file search, a path that ends
  // in a separator names no entry and is never found.
  virtual bool FindEntry(const Text& path) = 0;
  // Creates one folder level; the result tells whether it was made.
  virtual bool CreateFolder(const Text& path) = 0;
  // The whole file, or nothing when it cannot be read (missing, a folder, no permission).
  virtual std::optional<std::string> ReadWholeFile(const Text& path) = 0;
  // Writes a new file beside the old one, flushes it to the disk, then puts it in the old
  // one's place in one step: a crash or a full disk leaves the old file or the new, never a
  // part of one. Readable by the user alone where the platform has such rights. False when
  // it could not be written; the old file is then as it was.
  virtual bool WriteWholeFile(const Text& path, const std::string& bytes) = 0;
  // Renames a file (replacing one of the new name); false when it could not.
  virtual bool RenameFile(const Text& from, const Text& to) = 0;
};

FileSystem& SystemFileSystem();

}  // namespace talvo
