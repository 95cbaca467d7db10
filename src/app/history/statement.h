// RAII for SQLite's prepared statements and transactions.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace talvo::history {

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK)
      statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int at, std::int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, at, value);
  }
  void Bind(int at, const std::string& text) {
    if (statement_)
      sqlite3_bind_text(statement_, at, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
  }
  // A row came.
  bool Step() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  // The statement ran to its end.
  bool Done() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
  std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    open_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Transaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_;
  bool open_ = false;
};

}  // namespace talvo::history
