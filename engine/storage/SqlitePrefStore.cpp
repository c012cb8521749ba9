// The SQLite preference store. WAL with synchronous=NORMAL: a commit is a write() into the WAL,
// so a killed process keeps every acknowledged write; only a power cut can lose the last ones.
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqliteUse.h"
#include "engine/storage/TransactionalPrefStore.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace engine {

namespace {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// A browser's files live in memory and reach IndexedDB only as whole copies taken between frames,
// after every commit: WAL's shared memory buys nothing there, so a rollback journal it is. A tab
// closed while a copy is on its way loses the writes since the last copy that landed.
constexpr const char* kJournalPragma = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalMode = "delete";
constexpr const char* kJournalName = "a rollback journal";
#else
constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
constexpr const char* kJournalName = "WAL";
#endif

// Value column encodings. Floats are REAL (exact for every 32-bit float) except NaN, which
// SQLite would turn into NULL: that one keeps its bit pattern as an INTEGER.
constexpr int kKindInt = static_cast<int>(PrefKind::Int);
constexpr int kKindFloat = static_cast<int>(PrefKind::Float);
constexpr int kKindString = static_cast<int>(PrefKind::String);

// What SQLite says of a file it will never read. Permission, lock and I/O errors are not in it:
// those files may be fine, and moving them aside would hide the player's progress.
bool IsUnusableFile(int rc, const std::string& message) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT) return true;
  // A schema format number from the future or from damage (header bytes 44..47) has no code of its own.
  return primary == SQLITE_ERROR && message.find("unsupported file format") != std::string::npos;
}

bool IsDiskFull(int rc, int systemErrno) {
  return (rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT;
}

// The words a player's log needs: SQLite's own for a full disk ("disk I/O error") say nothing of space.
std::string FailureWords(int rc, int systemErrno) {
  if (IsDiskFull(rc, systemErrno)) return "the disk is full: no space left to save";
  if ((rc & 0xff) == SQLITE_READONLY) return "the store is read-only";
  return sqlite3_errstr(rc);
}

const char* FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Refuses what is in the store's place unless it is a regular file (or absent): SQLite would block
// for ever in open() on a FIFO, and has no business writing to a device. Links are followed.
bool IsFileOrAbsent(const std::string& path, std::string& why) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return true;
  if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) return true;  // dangling: SQLite creates it
  if (S_ISREG(st.st_mode)) return true;
  why = path + " is " + FileKindName(st.st_mode) + ", not a store file; the game leaves it alone";
  return false;
}

// A URI for SQLite's read-only, no-lock opening; every byte outside a safe set is escaped.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?immutable=1";
}

// Values are built in place inside the optional: moving a fresh variant in makes g++ 12 warn
// about an uninitialised string at -O2.
std::optional<PrefValue> ValueFromRow(sqlite3_stmt* s, int kindCol, int valueCol) {
  const int kind = sqlite3_column_int(s, kindCol);
  const int type = sqlite3_column_type(s, valueCol);
  if (kind == kKindInt && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(s, valueCol);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return std::make_optional<PrefValue>(static_cast<int32_t>(v));
  }
  if (kind == kKindFloat && type == SQLITE_FLOAT) {
    return std::make_optional<PrefValue>(static_cast<float>(sqlite3_column_double(s, valueCol)));
  }
  if (kind == kKindFloat && type == SQLITE_INTEGER) {
    const auto bits = static_cast<uint32_t>(sqlite3_column_int64(s, valueCol));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return std::make_optional<PrefValue>(f);
  }
  if (kind == kKindString && type == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
    return std::make_optional<PrefValue>(std::in_place_type<std::string>, text,
                                         static_cast<size_t>(sqlite3_column_bytes(s, valueCol)));
  }
  return std::nullopt;  // a row we did not write: reads as absent
}

bool HasSqliteHeaderOrIsEmpty(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // missing, or SQLite will report why it cannot open it
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char header[sizeof kMagic];
  const size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return n == 0 || (n == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0);
}

enum class OpenOutcome { Ok, Unusable, Failed };

class SqlitePrefStore final : public detail::TransactionalPrefStore {
 public:
  explicit SqlitePrefStore(std::string path) : path_(std::move(path)) {}

  ~SqlitePrefStore() override {
    AbandonOpenTransaction();
    Close();
  }

  // Opens and checks the file; on failure `why` says what was wrong. With readOnlyBecause set, the
  // file is only read, into a store in memory that keeps this run's writes and says why it must.
  OpenOutcome Open(std::string& why, const std::string& readOnlyBecause = {}) {
    // SQLite deletes the side files of a file it cannot read, and a WAL may hold the last writes:
    // look at the header ourselves before SQLite touches anything.
    if (!HasSqliteHeaderOrIsEmpty(path_)) {
      why = "not an SQLite file";
      return OpenOutcome::Unusable;
    }
    const bool inMemory = !readOnlyBecause.empty();
    std::error_code ec;
    int rc;
    if (!inMemory) {
      rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
    } else if (fs::exists(path_, ec)) {
      // Immutable: a WAL store cannot otherwise be read where its -shm cannot be made.
      rc = sqlite3_open_v2(ImmutableUri(path_).c_str(), &db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
      rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) return Fail(rc, "open", &why);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kSqliteBusyTimeoutMs);

    std::string check;
    // The full check, not the quick one: rows out of key order pass a quick check, and in such a
    // tree reads miss rows and acknowledged writes are lost. The store is small; this costs little.
    if ((rc = QueryText("PRAGMA integrity_check", check)) != SQLITE_OK) return Fail(rc, "integrity_check", &why);
    if (check != "ok") {
      // The report lists every bad page; the first lines say enough for the log.
      std::replace(check.begin(), check.end(), '\n', ' ');
      why = "integrity_check: " + check.substr(0, 200);
      Close();
      return OpenOutcome::Unusable;
    }

    // A header of a newer write format (byte 18) has SQLite read the file but never write it:
    // played from memory like a file we may not write, and left as found.
    if (!inMemory && sqlite3_db_readonly(db_, "main") == 1) {
      Close();
      return Open(why, "the store " + path_ + " is of a newer format that this game can read but not write");
    }

    // Only reads so far: a file that turns out not to be ours is moved aside exactly as found.
    if (OpenOutcome o = CheckSchema(why); o != OpenOutcome::Ok) {
      Close();
      // Nothing can be moved where nothing can be written: the file stays for the player to see to.
      if (inMemory && o == OpenOutcome::Unusable) {
        why = path_ + " cannot be used (" + why + ") and " + readOnlyBecause;
        Log::Error("preferences: " + why);
        return OpenOutcome::Failed;
      }
      return o;
    }
    if (inMemory) {
      if (fs::exists(path_, ec) && (rc = CopyIntoMemory()) != SQLITE_OK) return Fail(rc, "read", &why);
      saveProblem_ = readOnlyBecause;
      Log::Error("preferences: " + readOnlyBecause + "; the game plays on, but nothing it changes will be kept");
    } else {
      std::string mode;
      // SQLite does not call the busy handler while another opener holds the lock this switch needs,
      // so a store opened by several games at once waits here the way the busy timeout would.
      for (int waited = 0; (rc = QueryText(kJournalPragma, mode)) != SQLITE_OK; waited += 5) {
        if ((rc & 0xff) != SQLITE_BUSY || waited >= kSqliteBusyTimeoutMs) return Fail(rc, "journal mode", &why);
        sqlite3_sleep(5);
      }
      if (mode != kJournalMode) Log::Warning("preferences: " + path_ + " cannot use " + kJournalName + " (journal mode " + mode + ")");
#ifdef __EMSCRIPTEN__
      sqlite3_commit_hook(db_, [](void*) { web::StorageChanged(); return 0; }, nullptr);
#endif
    }
    if (needsTable_) {
      // Idempotent: another process opening the same new store may have made it since we looked.
      rc = sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                        "value) WITHOUT ROWID",
                        nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, "create table", &why);
    }
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return Fail(rc, "synchronous", &why);
    }

    struct {
      sqlite3_stmt** stmt;
      const char* sql;
    } const statements[] = {
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&all_, "SELECT key, kind, value FROM prefs ORDER BY key"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, "prepare", &why);
    }
    return OpenOutcome::Ok;
  }

  std::string SaveProblem() override { return saveProblem_; }

  int32_t GetInt(std::string_view key, int32_t def) override {
    auto v = Get(key);
    const auto* i = v ? std::get_if<int32_t>(&*v) : nullptr;
    return i ? *i : def;
  }
  float GetFloat(std::string_view key, float def) override {
    auto v = Get(key);
    const auto* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : def;
  }
  std::string GetString(std::string_view key, std::string_view def) override {
    auto v = Get(key);
    auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? std::move(*s) : std::string(def);
  }
  bool HasKey(std::string_view key) override {
    StatementUse use(get_);
    BindKey(get_, key);
    return sqlite3_step(get_) == SQLITE_ROW;
  }
  std::optional<PrefValue> Get(std::string_view key) override {
    StatementUse use(get_);
    BindKey(get_, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return ValueFromRow(get_, 0, 1);
    if (rc != SQLITE_DONE) Report(rc, "read \"" + std::string(key) + "\"");
    return std::nullopt;
  }

  void SetInt(std::string_view key, int32_t value) override {
    if (!Store(key, kKindInt, [&] { return sqlite3_bind_int(set_, 3, value); })) return;
    if (WantsTrace()) Written(key, PrefValue(value));
  }
  void SetFloat(std::string_view key, float value) override {
    const bool stored = Store(key, kKindFloat, [&] {
      if (!std::isnan(value)) return sqlite3_bind_double(set_, 3, static_cast<double>(value));
      uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      return sqlite3_bind_int64(set_, 3, static_cast<sqlite3_int64>(bits));
    });
    if (stored && WantsTrace()) Written(key, PrefValue(value));
  }
  void SetString(std::string_view key, std::string_view value) override {
    const bool stored = Store(key, kKindString, [&] {
      return sqlite3_bind_text64(set_, 3, TextData(value), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
    if (stored && WantsTrace()) Written(key, PrefValue(std::string(value)));
  }
  void DeleteKey(std::string_view key) override {
    if (!WritableNow()) return;
    StatementUse use(delete_);
    BindKey(delete_, key);
    const int rc = sqlite3_step(delete_);
    if (rc != SQLITE_DONE) {
      WriteFailed(rc, "delete \"" + std::string(key) + "\"");
      return;
    }
    if (sqlite3_changes(db_) > 0 && WantsTrace()) Deleted(key);
  }
  void DeleteAll() override {
    if (!WritableNow()) return;
    // The keys are only listed when a trace will name them.
    std::vector<PrefEntry> gone = WantsTrace() ? All() : std::vector<PrefEntry>{};
    StatementUse use(deleteAll_);
    const int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) {
      WriteFailed(rc, "delete every preference");
      return;
    }
    for (const PrefEntry& e : gone) Deleted(e.key);
  }

  std::vector<PrefEntry> All() override {
    std::vector<PrefEntry> out;
    StatementUse use(all_);
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
      auto v = ValueFromRow(all_, 1, 2);
      if (!v) continue;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
      out.push_back(
          PrefEntry{std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0))), std::move(*v)});
    }
    if (rc != SQLITE_DONE) Report(rc, "list the preferences");
    return out;
  }

 protected:
  bool BeginOutermost() override { return Step(begin_, "begin a transaction"); }
  bool CommitOutermost() override {
    if (Step(commit_, "commit a transaction")) return true;
    if (!sqlite3_get_autocommit(db_)) Step(rollback_, "roll back a transaction");
    return false;
  }
  void RollbackOutermost() override {
    // A failed write may already have ended the transaction inside SQLite.
    if (!sqlite3_get_autocommit(db_)) Step(rollback_, "roll back a transaction");
  }

 private:
  OpenOutcome Fail(int rc, const char* step, std::string* why = nullptr) {
    std::string message = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    if (db_ && IsDiskFull(rc, sqlite3_system_errno(db_))) message = std::string(step) + ": " + FailureWords(rc, ENOSPC);
    if (why) *why = message;
    Close();
    if (IsUnusableFile(rc, message)) return OpenOutcome::Unusable;
    Log::Error("preferences: cannot open " + path_ + " (" + message + ")");
    return OpenOutcome::Failed;
  }

  // Replaces the read-only file's connection by a copy of it in memory.
  int CopyIntoMemory() {
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* copy = sqlite3_backup_init(memory, "main", db_, "main");
      rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
      const int finished = sqlite3_backup_finish(copy);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
    // The copy keeps the file's header: one of a newer write format would be as unwritable in
    // memory. Its bytes are rewritten as a plain rollback-journal store of today's format.
    std::string ignored;
    if (rc == SQLITE_OK && (rc = QueryTextOn(memory, "PRAGMA schema_version", ignored)) == SQLITE_OK &&
        sqlite3_db_readonly(memory, "main") == 1) {
      sqlite3_int64 size = 0;
      unsigned char* bytes = sqlite3_serialize(memory, "main", &size, 0);
      if (!bytes || size < 100) {
        sqlite3_free(bytes);
        rc = SQLITE_NOMEM;
      } else {
        bytes[18] = bytes[19] = 1;
        rc = sqlite3_deserialize(memory, "main", bytes, size, size,
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
      }
    }
    if (rc != SQLITE_OK) {
      sqlite3_close(memory);
      return rc;
    }
    sqlite3_close(db_);
    db_ = memory;
    sqlite3_extended_result_codes(db_, 1);
    return SQLITE_OK;
  }

  int QueryText(const char* sql, std::string& out) { return QueryTextOn(db_, sql, out); }
  static int QueryTextOn(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out = text ? text : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
  }

  // A database that is empty gets our table; one holding anything else is not ours to write into.
  OpenOutcome CheckSchema(std::string& why) {
    // One read transaction for both looks: another game opening the same new store may create the
    // table between them, and a store seen half-made would be moved aside as something else's.
    struct Snapshot {
      sqlite3* db;
      explicit Snapshot(sqlite3* d) : db(d) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
      ~Snapshot() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } snapshot(db_);
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "schema", &why);
    std::string columns;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      columns += std::string(name ? name : "") + ":" + std::to_string(sqlite3_column_int(s, 1)) + " ";
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return Fail(rc, "schema", &why);
    if (columns == "key:1 kind:0 value:0 ") return OpenOutcome::Ok;
    if (!columns.empty()) {
      why = "unexpected preference table columns: " + columns;
      return OpenOutcome::Unusable;
    }
    std::string tables;
    if ((rc = QueryText("SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK) return Fail(rc, "schema", &why);
    if (tables != "0") {
      why = "a database of something else (no preference table)";
      return OpenOutcome::Unusable;
    }
    needsTable_ = true;
    return OpenOutcome::Ok;
  }

  void Close() {
    for (sqlite3_stmt* s : {get_, set_, delete_, deleteAll_, all_, begin_, commit_, rollback_}) sqlite3_finalize(s);
    get_ = set_ = delete_ = deleteAll_ = all_ = begin_ = commit_ = rollback_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  // An empty view may have no data pointer, which SQLite would bind as NULL instead of "".
  static const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

  static void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text64(s, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  // Inside a transaction that SQLite has already ended (after a failed write), a write would
  // land on its own and break all-or-none: refuse it.
  bool WritableNow() {
    if (InTransaction() && sqlite3_get_autocommit(db_)) {
      MarkFailed();
      return false;
    }
    return true;
  }

  template <class BindValue>
  bool Store(std::string_view key, int kind, BindValue bindValue) {
    if (!WritableNow()) return false;
    StatementUse use(set_);
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, kind);
    int rc = bindValue();
    if (rc == SQLITE_OK) rc = sqlite3_step(set_);
    if (rc == SQLITE_DONE) return true;
    WriteFailed(rc, "store \"" + std::string(key) + "\"");
    return false;
  }

  void WriteFailed(int rc, const std::string& what) {
    Report(rc, what, true);
    if (InTransaction()) MarkFailed();
  }

  // Begin, commit and rollback write too: a failed one is a write that was not kept.
  bool Step(sqlite3_stmt* s, const char* what) {
    StatementUse use(s);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return true;
    Report(rc, what, true);
    return false;
  }

  void Report(int rc, const std::string& what, bool write = false) {
    const std::string words = FailureWords(rc, sqlite3_system_errno(db_));
    Log::Error("preferences: could not " + what + " in " + path_ + " (" + words + ": " + sqlite3_errmsg(db_) + ")");
    if (write && saveProblem_.empty()) saveProblem_ = "could not save in " + path_ + ": " + words;
  }

  std::string path_;
  std::string saveProblem_;
  bool needsTable_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

// path + ".corrupt-YYYYMMDD-HHMMSS", with a counter when that name is taken already.
std::string AsidePath(const std::string& path) {
  const DateTime now = WallClock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  const std::string base = path + ".corrupt-" + stamp;
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// Moves the file and its side files aside; side files first, so a stale WAL is never replayed
// into the fresh store.
bool MoveAside(const std::string& path, const std::string& aside) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) {
      Log::Error("preferences: cannot move " + from + " aside: " + ec.message());
      return false;
    }
  }
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("preferences: cannot move " + path + " aside: " + ec.message());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::Error("preferences: cannot create the folder " + parent.string() + ": " + ec.message());
    return nullptr;
  }

  std::string why;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    if (!IsFileOrAbsent(path + suffix, why)) {
      Log::Error("preferences: " + why);
      return nullptr;
    }
  }
  // Permission problems are the player's or the system's to fix, never a damaged store: the file
  // is left where it is. One that can be read but not written is played from memory.
  const bool exists = fs::exists(path, ec);
  // The effective ids decide, as they do for open().
  if (exists && faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
    Log::Error("preferences: cannot read " + path + " (" + std::strerror(errno) + "); the game leaves it alone");
    return nullptr;
  }
  std::string readOnly;
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    readOnly = "the folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
  } else if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    readOnly = "the file " + path + " cannot be written (" + std::strerror(errno) + ")";
  }

  auto store = std::make_unique<SqlitePrefStore>(path);
  const OpenOutcome first = store->Open(why, readOnly);
  if (first == OpenOutcome::Ok) return store;
  if (first == OpenOutcome::Failed) return nullptr;

  const std::string aside = AsidePath(path);
  if (!MoveAside(path, aside)) return nullptr;
  Log::Error("preferences: " + path + " is not a usable store (" + why + "); moved it to " + aside +
             " and started a fresh one");
  store = std::make_unique<SqlitePrefStore>(path);
  if (store->Open(why) != OpenOutcome::Ok) {
    Log::Error("preferences: cannot start a fresh store at " + path + " (" + why + ")");
    return nullptr;
  }
  return store;
}

}  // namespace engine
