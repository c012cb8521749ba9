// Its own connection to the preference file: the preference store's schema check looks only at its
// own table, and WAL lets the two connections of this one process share the file.
#include "engine/storage/NotificationTable.h"
#include "engine/storage/SqliteUse.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace engine {

namespace {

std::string ColumnText(sqlite3_stmt* s, int col) {
  // The text is fetched before its byte count, so the count refers to the UTF-8 form. Using the
  // count keeps embedded zero bytes; a NULL column reads as empty.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Extras were written by us as one JSON object of strings; anything else in the column reads as none.
std::map<std::string, std::string> ExtrasFromText(const std::string& text) {
  std::map<std::string, std::string> out;
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so falls out at the next check.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return out;
  // Members that are not strings are dropped one by one: {"a":"x","b":3} gives only "a".
  for (const auto& [k, v] : j.items())
    if (v.is_string()) out[k] = v.get<std::string>();
  return out;
}

// Holds one connection and three statements prepared once and reused by each call. A failed Open
// closes everything, so the object is usable only after Open returned true.
class SqliteNotificationTable final : public NotificationTable {
 public:
  ~SqliteNotificationTable() override { Close(); }

  // `rc` carries the first failure through the steps: each later step runs only while it is still
  // SQLITE_OK. NOMUTEX means the connection must not be used by two threads at the same time.
  bool Open(const std::string& path, std::string& why) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kSqliteBusyTimeoutMs);
      rc = sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY NOT NULL, "
                        "fire_at TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, extras TEXT NOT NULL)",
                        nullptr, nullptr, nullptr);
    }
    // The INSERT turns into an update when the id exists, with `excluded` naming the new row's
    // values. Sorting `fire_at` as text gives time order because the format is fixed width with
    // the largest unit first: "T09:00:00" sorts before "T10:00:00".
    const struct {
      sqlite3_stmt** stmt;
      const char* sql;
    } statements[] = {
        {&put_,
         "INSERT INTO notifications (id, fire_at, title, body, extras) VALUES (?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT (id) DO UPDATE SET fire_at = excluded.fire_at, title = excluded.title, body = excluded.body, "
         "extras = excluded.extras"},
        {&remove_, "DELETE FROM notifications WHERE id = ?1"},
        {&all_, "SELECT id, fire_at, title, body, extras FROM notifications ORDER BY fire_at, id"},
    };
    for (const auto& s : statements) {
      // Statements after a failure stay null, which Close can finalize harmlessly. An existing
      // table lacking one of these columns fails here, since CREATE IF NOT EXISTS leaves it as it
      // was.
      if (rc != SQLITE_OK) break;
      rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    }
    if (rc == SQLITE_OK) return true;
    // The message belongs to the connection, so it is copied before Close. SQLite usually hands
    // out a handle even when opening fails, and that handle has to be closed too.
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return false;
  }

  bool Put(const StoredNotification& n) override {
    StatementUse use(put_);
    // Kept in a named local because the binding stores only a pointer; a temporary would be gone
    // before the step.
    const std::string extras = nlohmann::json(n.extras).dump();
    sqlite3_bind_int(put_, 1, n.id);
    Bind(put_, 2, n.fireAt);
    Bind(put_, 3, n.title);
    Bind(put_, 4, n.text);
    Bind(put_, 5, extras);
    return Done(sqlite3_step(put_), "keep notification " + std::to_string(n.id));
  }

  bool Remove(int32_t id) override {
    StatementUse use(remove_);
    sqlite3_bind_int(remove_, 1, id);
    if (!Done(sqlite3_step(remove_), "remove notification " + std::to_string(id))) return false;
    // The id is the primary key, so the count is 0 or 1. It reflects the latest change on this
    // connection and must be read before another write. False thus means either absent or failed,
    // and only a failure is logged.
    return sqlite3_changes(db_) > 0;
  }

  std::vector<StoredNotification> All() override {
    std::vector<StoredNotification> out;
    StatementUse use(all_);
    int rc;
    // The loop ends on SQLITE_DONE or on an error. After an error the rows read so far are still
    // returned, and Done logs the cause.
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
      out.push_back(StoredNotification{sqlite3_column_int(all_, 0), ColumnText(all_, 1), ColumnText(all_, 2),
                                       ColumnText(all_, 3), ExtrasFromText(ColumnText(all_, 4))});
    }
    Done(rc, "list the notifications");
    return out;
  }

 private:
  // The bound text must outlive the step: every caller's string does.
  static void Bind(sqlite3_stmt* s, int col, const std::string& text) {
    sqlite3_bind_text64(s, col, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  bool Done(int rc, const std::string& what) {
    if (rc == SQLITE_DONE) return true;
    Log::Error("notifications: could not " + what + " (" + sqlite3_errmsg(db_) + ")");
    return false;
  }

  void Close() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones. Nulling the pointers lets the destructor run Close again after a failed Open.
    for (sqlite3_stmt* s : {put_, remove_, all_}) sqlite3_finalize(s);
    put_ = remove_ = all_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
};

}  // namespace

std::unique_ptr<NotificationTable> OpenNotificationTable(const std::string& path) {
  auto table = std::make_unique<SqliteNotificationTable>();
  std::string why;
  if (table->Open(path, why)) return table;
  Log::Error("notifications: cannot keep them in " + path + " (" + why + "); they last this run only");
  // The replacement starts from a clean object, and assigning it destroys the failed one. If
  // memory fails as well, the caller gets null and must handle it.
  table = std::make_unique<SqliteNotificationTable>();
  if (table->Open(":memory:", why)) return table;
  Log::Error("notifications: cannot keep them at all (" + why + ")");
  return nullptr;
}

}  // namespace engine
