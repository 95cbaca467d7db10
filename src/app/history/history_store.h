// The history of translations and the word book, kept in an SQLite database in the data
// folder. One connection, its calls serialised: the recorder's thread writes, the windows
// read.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text.h"

struct sqlite3;

namespace talvo::history {

struct EngineResult {
  std::string heading;  // UTF-8, as every text the store keeps
  std::string text;
  int order = -1;  // its place among the entry's results (the popup's section); -1: last
};

enum class Origin { Press = 0, Translator = 1 };

struct Entry {
  std::int64_t id = 0;
  std::int64_t at = 0;  // milliseconds since 1970, UTC
  Origin origin = Origin::Press;
  std::string source;  // the text as sent: the reflowed units
  std::vector<EngineResult> results;
  std::int64_t bookAt = 0;  // when added to the word book; 0: not in it
  std::string note;
};

// How much history is kept: the oldest entries go beyond either bound.
struct Bounds {
  std::int64_t entries = 100'000;
  std::int64_t bytes = 100LL * 1024 * 1024;
};

class Store {
 public:
  // Opens (or starts) the database at `path`. A file that cannot be opened as one is renamed
  // `path` + ".unreadable" (with its journal files) and a new one started; `setAside` says
  // so. Null only when not even a new one can be made (a folder that cannot be written).
  static std::unique_ptr<Store> Open(const Text& path, Bounds bounds, bool& setAside);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A new entry with its first result; its id, or 0 when the write failed.
  std::int64_t Add(std::int64_t at, Origin origin, const std::string& source,
                   const EngineResult& first);
  // Another engine's result for the entry (one that landed later).
  bool AddResult(std::int64_t id, const EngineResult& result);

  // Newest first.
  std::vector<Entry> Newest(int limit);
  enum class Scope { All, Book };
  // Entries whose text or any result holds `needle` (a substring, any script; all for an
  // empty one), newest first; in the word book, newest addition first.
  std::vector<Entry> Search(const std::string& needle, int limit, Scope scope = Scope::All);
  std::vector<Entry> Book();  // the word book, newest addition first
  std::int64_t Count();

  bool Remove(std::int64_t id);
  bool Clear();
  bool SetInBook(std::int64_t id, bool in, std::int64_t at);
  bool SetNote(std::int64_t id, const std::string& note);
  // The user's settings kept with the history ("record": whether to keep any); `fallback`
  // when never set.
  std::string Setting(const std::string& name, const std::string& fallback);
  bool SetSetting(const std::string& name, const std::string& value);
  // The entry, or one with id 0.
  Entry Get(std::int64_t id);

 private:
  explicit Store(sqlite3* db, Bounds bounds) : db_(db), bounds_(bounds) {}
  std::vector<Entry> Query(const std::string& where, const std::string& order,
                           const std::string& text, int limit);
  void KeepWithinBounds();
  bool IndexEntry(std::int64_t id);

  std::mutex mutex_;
  sqlite3* db_;
  Bounds bounds_;
  int addsSinceCheck_ = 0;
};

}  // namespace talvo::history
