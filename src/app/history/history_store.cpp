#include "app/history/history_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/history/statement.h"
#include "text/utf8.h"

namespace talvo::history {

namespace {

constexpr const char* kSchema[] = {
    // Ids are never used again: a late result for an entry the user deleted finds none.
    "CREATE TABLE IF NOT EXISTS entries(id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER NOT NULL, "
    "origin INTEGER NOT NULL, source TEXT NOT NULL, book_at INTEGER NOT NULL DEFAULT 0, "
    "note TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS results(entry INTEGER NOT NULL, position INTEGER NOT NULL, "
    "heading TEXT NOT NULL, text TEXT NOT NULL, PRIMARY KEY(entry, position))",
    "CREATE INDEX IF NOT EXISTS book ON entries(book_at) WHERE book_at > 0",
    "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    // Substrings in any script: every three characters of an entry's texts (the text and its
    // results, one body) are indexed; the body is kept beside, for shorter searches to read.
    "CREATE VIRTUAL TABLE IF NOT EXISTS search USING fts5(body, tokenize='trigram')",
};

bool Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A connection with the schema in place, or null.
sqlite3* OpenDatabase(const std::string& utf8Path) {
  sqlite3* db = nullptr;
  const int opened =
      sqlite3_open_v2(utf8Path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // A write-ahead log: a crash loses at most the entry being written, and a reader never
  // waits for the writer.
  bool ready = opened == SQLITE_OK && Execute(db, "PRAGMA journal_mode=WAL") &&
               Execute(db, "PRAGMA synchronous=NORMAL");
  for (const char* sql : kSchema) ready = ready && Execute(db, sql);
  if (ready) {
    Statement check(db, "SELECT count(*) FROM entries");
    ready = check.Step();
  }
  if (ready) {
    sqlite3_busy_timeout(db, 2000);
    return db;
  }
  sqlite3_close_v2(db);
  return nullptr;
}

// An entry's texts as the index takes them.
std::string BodyOf(sqlite3* db, std::int64_t id) {
  std::string body;
  Statement source(db, "SELECT source FROM entries WHERE id = ?");
  source.Bind(1, id);
  if (source.Step()) body = source.Text(0);
  Statement results(db, "SELECT text FROM results WHERE entry = ? ORDER BY position");
  results.Bind(1, id);
  while (results.Step()) body += "\n" + results.Text(0);
  return body;
}

bool Unindex(sqlite3* db, std::int64_t id) {
  Statement unindex(db, "DELETE FROM search WHERE rowid = ?");
  unindex.Bind(1, id);
  return unindex.Done();
}

// The entry, its results and its index row (within the caller's transaction).
bool DeleteEntry(sqlite3* db, std::int64_t id) {
  Statement results(db, "DELETE FROM results WHERE entry = ?");
  results.Bind(1, id);
  Statement entry(db, "DELETE FROM entries WHERE id = ?");
  entry.Bind(1, id);
  return Unindex(db, id) && results.Done() && entry.Done();
}

// The ids a query gives, in its order.
std::vector<std::int64_t> Ids(sqlite3* db, const std::string& sql, std::int64_t limit) {
  Statement query(db, sql);
  query.Bind(1, limit);
  std::vector<std::int64_t> ids;
  while (query.Step()) ids.push_back(query.Int(0));
  return ids;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const Text& path, Bounds bounds, bool& setAside) {
  setAside = false;
  const std::string utf8 = ToUtf8(path);
  sqlite3* db = OpenDatabase(utf8);
  if (!db) {
    // Not a database (or a damaged one): kept aside for whoever wants to look, never deleted.
    const Text aside = path + FromUtf8(".unreadable");
    std::remove(aside.c_str());
    setAside = std::rename(path.c_str(), aside.c_str()) == 0;
    for (const char* journal : {"-wal", "-shm"}) std::remove((path + FromUtf8(journal)).c_str());
    db = OpenDatabase(utf8);
    if (!db) return nullptr;
  }
  std::unique_ptr<Store> store(new Store(db, bounds));
  store->KeepWithinBounds();
  return store;
}

Store::~Store() {
  sqlite3_close_v2(db_);
}

std::int64_t Store::Add(std::int64_t at, Origin origin, const std::string& source,
                        const EngineResult& first) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement entry(db_, "INSERT INTO entries(at, origin, source) VALUES(?, ?, ?)");
  entry.Bind(1, at);
  entry.Bind(2, static_cast<std::int64_t>(origin));
  entry.Bind(3, source);
  if (!entry.Done()) return 0;
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  Statement result(db_, "INSERT INTO results(entry, position, heading, text) VALUES(?, ?, ?, ?)");
  result.Bind(1, id);
  result.Bind(2, static_cast<std::int64_t>(std::max(first.order, 0)));
  result.Bind(3, first.heading);
  result.Bind(4, first.text);
  if (!result.Done() || !IndexEntry(id) || !transaction.Commit()) return 0;
  if (++addsSinceCheck_ >= 100) {
    addsSinceCheck_ = 0;
    KeepWithinBounds();
  }
  return id;
}

bool Store::IndexEntry(std::int64_t id) {
  Statement index(db_, "INSERT INTO search(rowid, body) VALUES(?, ?)");
  index.Bind(1, id);
  index.Bind(2, BodyOf(db_, id));
  return index.Done();
}

bool Store::AddResult(std::int64_t id, const EngineResult& result) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  if (!Unindex(db_, id)) return false;
  // In its place, or after the others; never for an entry that is gone.
  Statement add(db_,
                "INSERT OR REPLACE INTO results(entry, position, heading, text) SELECT ?1, "
                "CASE WHEN ?4 >= 0 THEN ?4 ELSE (SELECT coalesce(max(position) + 1, 0) FROM "
                "results WHERE entry = ?1) END, ?2, ?3 FROM entries WHERE id = ?1");
  add.Bind(1, id);
  add.Bind(2, result.heading);
  add.Bind(3, result.text);
  add.Bind(4, static_cast<std::int64_t>(result.order));
  return add.Done() && sqlite3_changes(db_) == 1 && IndexEntry(id) && transaction.Commit();
}

std::vector<Entry> Store::Query(const std::string& where, const std::string& order,
                                const std::string& text, int limit) {
  std::vector<Entry> entries;
  Statement query(db_, "SELECT id, at, origin, source, book_at, note FROM entries " + where +
                           " ORDER BY " + order + " LIMIT ?2");
  if (!text.empty()) query.Bind(1, text);
  query.Bind(2, static_cast<std::int64_t>(limit));
  while (query.Step()) {
    Entry entry;
    entry.id = query.Int(0);
    entry.at = query.Int(1);
    entry.origin = query.Int(2) == 1 ? Origin::Translator : Origin::Press;
    entry.source = query.Text(3);
    entry.bookAt = query.Int(4);
    entry.note = query.Text(5);
    entries.push_back(std::move(entry));
  }
  for (Entry& entry : entries) {
    Statement results(db_, "SELECT heading, text FROM results WHERE entry = ? ORDER BY position");
    results.Bind(1, entry.id);
    while (results.Step()) entry.results.push_back({results.Text(0), results.Text(1)});
  }
  return entries;
}

std::vector<Entry> Store::Search(const std::string& needle, int limit, Scope scope) {
  std::lock_guard lock(mutex_);
  const bool book = scope == Scope::Book;
  std::string match, bound;
  if (FirstCharacters(needle, 2).size() < needle.size()) {
    // Three characters or more: the index finds the entries holding them anywhere, in any
    // case, as one phrase.
    bound = "\"";
    for (const char c : needle) bound += c == '"' ? std::string("\"\"") : std::string(1, c);
    bound += "\"";
    match = "id IN (SELECT rowid FROM search WHERE search MATCH ?1)";
  } else if (!needle.empty()) {
    // One or two characters (a Chinese word is often two) make no trigram: the texts the index
    // keeps are read, newest first, until enough are found (all of them for the word book,
    // whose entries may be old). Without letters that have case, a plain byte search does
    // it, several times faster than a pattern.
    const std::string stop = book ? "" : " ORDER BY id DESC LIMIT ?2";
    const bool cased = std::any_of(needle.begin(), needle.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (cased) {
      bound = "%";
      for (const char c : needle) {
        if (c == '%' || c == '_' || c == '\\') bound += '\\';
        bound += c;
      }
      bound += "%";
      match = "id IN (SELECT id FROM search_content WHERE c0 LIKE ?1 ESCAPE '\\'" + stop + ")";
    } else {
      bound = needle;
      match = "id IN (SELECT id FROM search_content WHERE instr(c0, ?1)" + stop + ")";
    }
  }
  std::string where = book ? "book_at > 0" : "";
  if (!match.empty()) where += (where.empty() ? "" : " AND ") + match;
  return Query(where.empty() ? "" : "WHERE " + where, book ? "book_at DESC" : "id DESC", bound,
               limit);
}

std::vector<Entry> Store::Newest(int limit) {
  return Search("", limit);
}

std::vector<Entry> Store::Book() {
  return Search("", 1'000'000, Scope::Book);
}

std::int64_t Store::Count() {
  std::lock_guard lock(mutex_);
  Statement count(db_, "SELECT count(*) FROM entries");
  return count.Step() ? count.Int(0) : 0;
}

bool Store::Remove(std::int64_t id) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  return DeleteEntry(db_, id) && transaction.Commit();
}

bool Store::Clear() {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // The word book is the user's own list: clearing the history keeps its entries.
  for (const std::int64_t id :
       Ids(db_, "SELECT id FROM entries WHERE book_at = 0 LIMIT ?", INT64_MAX))
    if (!DeleteEntry(db_, id)) return false;
  return transaction.Commit();
}

bool Store::SetInBook(std::int64_t id, bool in, std::int64_t at) {
  std::lock_guard lock(mutex_);
  Statement set(db_, "UPDATE entries SET book_at = ? WHERE id = ?");
  set.Bind(1, in ? at : 0);
  set.Bind(2, id);
  return set.Done() && sqlite3_changes(db_) == 1;
}

bool Store::SetNote(std::int64_t id, const std::string& note) {
  std::lock_guard lock(mutex_);
  Statement set(db_, "UPDATE entries SET note = ? WHERE id = ?");
  set.Bind(1, note);
  set.Bind(2, id);
  return set.Done() && sqlite3_changes(db_) == 1;
}

std::string Store::Setting(const std::string& name, const std::string& fallback) {
  std::lock_guard lock(mutex_);
  Statement get(db_, "SELECT value FROM settings WHERE name = ?");
  get.Bind(1, name);
  return get.Step() ? get.Text(0) : fallback;
}

bool Store::SetSetting(const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  Statement set(db_, "INSERT OR REPLACE INTO settings(name, value) VALUES(?, ?)");
  set.Bind(1, name);
  set.Bind(2, value);
  return set.Done();
}

Entry Store::Get(std::int64_t id) {
  std::lock_guard lock(mutex_);
  const std::string where = "WHERE id = " + std::to_string(id);
  auto entries = Query(where, "id", "", 1);
  return entries.empty() ? Entry() : std::move(entries.front());
}

void Store::KeepWithinBounds() {
  // How many of the oldest entries go: those beyond the count, or a hundredth of the bound
  // at a time while the file holds more than its bytes.
  const auto excess = [&]() -> std::int64_t {
    Statement count(db_, "SELECT count(*) FROM entries");
    Statement pages(db_,
                    "SELECT (SELECT page_count FROM pragma_page_count()) - (SELECT freelist_count "
                    "FROM pragma_freelist_count()), (SELECT page_size FROM pragma_page_size())");
    const std::int64_t entries = count.Step() ? count.Int(0) : 0;
    const std::int64_t bytes = pages.Step() ? pages.Int(0) * pages.Int(1) : 0;
    if (entries > bounds_.entries) return entries - bounds_.entries;
    return bytes > bounds_.bytes ? bounds_.entries / 100 + 1 : 0;
  };
  for (std::int64_t batch = excess(); batch > 0; batch = excess()) {
    // The word book is the user's own list: its entries stay whatever their age.
    Transaction transaction(db_);
    const std::vector<std::int64_t> ids =
        Ids(db_, "SELECT id FROM entries WHERE book_at = 0 ORDER BY id LIMIT ?", batch);
    if (ids.empty()) return;
    for (const std::int64_t id : ids)
      if (!DeleteEntry(db_, id)) return;
    if (!transaction.Commit()) return;
  }
}

}  // namespace talvo::history
