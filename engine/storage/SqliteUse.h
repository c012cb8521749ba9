// Small pieces every SQLite file of the data folder shares: one busy wait, and statements that
// leave no read transaction open.
#pragma once

#include <sqlite3.h>

namespace engine {

// How long a connection waits for another process's lock before it calls the file busy.
inline constexpr int kSqliteBusyTimeoutMs = 5000;

// Resets a statement when the call that used it ends, so no read transaction stays open.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() { sqlite3_reset(s_); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

}  // namespace engine
