// The preference store: a flat map from keys to int, float or string values that survives runs.
// SQLite in WAL mode backs the game; an in-memory store backs unit tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefKind { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // A read of another kind than the stored one answers the default, as an absent key does.
  virtual int32_t GetInt(std::string_view key, int32_t def = 0) = 0;
  virtual float GetFloat(std::string_view key, float def = 0.0f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual std::optional<PrefValue> Get(std::string_view key) = 0;

  // Every write is durable when it returns (its own transaction, unless a Transaction is open).
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Every entry, ordered by key.
  virtual std::vector<PrefEntry> All() = 0;

  // Empty while the store keeps what is written; otherwise why it cannot (its folder or file is
  // read-only, the disk is full, ...), in words for the log. Once set it stays set for the run.
  virtual std::string SaveProblem() { return {}; }

  // Scoped transaction: changes made while one is open land together or not at all.
  // Nested scopes join the outermost one. Destroying an uncommitted scope rolls it back; for an
  // inner scope that dooms the whole transaction (the outer Commit then keeps nothing and logs it).
  // Reads inside see the pending changes.
  class Transaction {
   public:
    explicit Transaction(PrefStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    PrefStore& store_;
    bool done_ = false;
  };

 protected:
  virtual void Begin() = 0;
  virtual void CommitTop() = 0;
  virtual void Rollback() = 0;
};

// Opens (or creates) the SQLite store at path, creating its folder. A file that SQLite cannot use as
// a store (not SQLite, damaged, an unsupported format, another schema, a failed quick_check) is
// moved aside with its -wal and -shm to path + ".corrupt-YYYYMMDD-HHMMSS" (local wall-clock time)
// and a fresh store starts; an error is logged. A store that can be read but not written (read-only
// file, folder or disk) is copied into memory: the run plays on, nothing is kept, and SaveProblem
// says why. Returns nullptr, with an error logged and the files left as they are, when no store can
// be had there at all: something other than a file in its place (a directory, FIFO or device,
// refused before anything opens it, so it never blocks), a file the player may not read, a store
// locked by another process past the busy timeout, an I/O error.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path);
std::unique_ptr<PrefStore> MakeMemoryPrefStore();

// The store the game reads and writes. Set once at start (tests set their own).
PrefStore& Prefs();
void SetPrefs(PrefStore* store);
bool HasPrefs();

// Every write of either store emits {"ev":"pref_set","key":..,"kind":..,"value":..} while a trace is
// open; implementations call this after the write is durable.
void TracePrefSet(std::string_view key, const PrefValue& value);
// Every key a DeleteKey or DeleteAll removes emits {"ev":"pref_delete","key":..} in the same way
// (a key that was not there is no deletion).
void TracePrefDelete(std::string_view key);

// Every preference as one JSON object ordered by key: ints as integers, floats always with a
// fraction and the fewest digits that read back as the same 32-bit float, strings quoted.
std::string DumpPrefsJson(PrefStore& store);

// "int", "float" or "string", as the trace and the dump name the kinds.
const char* PrefKindName(PrefKind kind);
inline PrefKind KindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

}  // namespace engine
