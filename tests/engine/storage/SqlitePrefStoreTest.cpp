// The SQLite store on disk: what survives a reopen, and what happens to a file that is not a store.
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/engine/storage/HeldClockTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// Checks the SQLite preference store against real files: values that must survive a reopen, files
// that are used in place, files that are moved aside for a fresh store, and writes that SQLite
// refuses. The helpers prepare files behind the store's back, with raw SQL or by changing bytes,
// and the tests then open them through OpenSqlitePrefStore and look at the values, the directory
// and the trace. The inherited clock stands still at 2024-03-05 14:07:09, which fixes the suffix
// of moved-aside files. A store has to be closed before its file is altered or replaced.
class SqlitePrefStoreTest : public HeldClockTest {
 protected:
  // Sorted because directory iteration has no defined order. Any companion files beside the
  // database are listed too.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempDir dir_;
  // Its initializer calls dir_, so dir_ has to stay declared above it.
  std::string path_ = dir_.File("prefs.sqlite");
};

// Uses SQLite directly, so it can create tables and triggers the store itself would not. Opening
// creates a missing file. The function returns void because the ASSERT macros need that, and a
// failed one leaves just this helper, not the calling test.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The inner scope closes the first store, so the second one can answer only from disk. The
// transaction is declared after the store and therefore ends before it.
TEST_F(SqlitePrefStoreTest, ReopenedStoreHoldsEveryWriteAndCreatesItsFolder) {
  const std::string nested = dir_.File("a/b/prefs.sqlite");
  uint32_t nanBits = 0x7fc01234u;
  float nan;
  std::memcpy(&nan, &nanBits, sizeof nan);
  {
    auto store = engine::OpenSqlitePrefStore(nested);
    ASSERT_NE(store, nullptr);
    store->SetInt("Coin", 250);
    store->SetFloat("IQ", 80.4123f);
    store->SetFloat("Odd", nan);
    store->SetFloat("Zero", -0.0f);
    store->SetString("LastDieTime", "2024-03-05T14:07:09");
    PrefStore::Transaction t(*store);
    store->SetInt("Gem", 3);
    t.Commit();
  }
  storagetest::TraceCapture trace;
  auto store = engine::OpenSqlitePrefStore(nested);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coin"), 250);
  EXPECT_EQ(store->GetFloat("IQ"), 80.4123f);
  const float odd = store->GetFloat("Odd");
  // A NaN never equals itself, so its bytes are compared. The next check uses the sign bit because
  // -0.0 == 0.0, with a positive default that a lost key would reveal.
  EXPECT_EQ(std::memcmp(&odd, &nan, sizeof odd), 0);
  EXPECT_TRUE(std::signbit(store->GetFloat("Zero", 1.0f)));
  EXPECT_EQ(store->GetString("LastDieTime"), "2024-03-05T14:07:09");
  EXPECT_EQ(store->GetInt("Gem"), 3);
  EXPECT_TRUE(trace.Errors().empty());
}

TEST_F(SqlitePrefStoreTest, UsableFilesAreOpenedInPlace) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"empty file", [](const std::string& p) { testsupport::WriteFile(p, ""); }},
      {"empty database", [](const std::string& p) { Exec(p, "PRAGMA user_version = 3"); }},
      {"our table beside another one",
       [](const std::string& p) {
         Exec(p,
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
              "CREATE TABLE later (x); INSERT INTO prefs VALUES ('Coin', 0, 9)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path_);
    c.make(path_);
    storagetest::TraceCapture trace;
    auto store = engine::OpenSqlitePrefStore(path_);
    ASSERT_NE(store, nullptr);
    store->SetInt("Hint", 2);
    EXPECT_EQ(store->GetInt("Hint"), 2);
    EXPECT_TRUE(trace.Errors().empty());
    // Closes the database before the directory is listed and before the next case removes the
    // file.
    store.reset();
    for (const auto& name : FilesInDir()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  }
}

// Overwrites every page after the first (the header stays valid, the trees do not).
void DamagePages(const std::string& p) {
  {
    auto store = engine::OpenSqlitePrefStore(p);
    PrefStore::Transaction t(*store);
    // 400 values of 200 characters come to 80,000 bytes of text, enough to spread the table over
    // many pages.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    t.Commit();
  }
  std::string bytes = testsupport::ReadFile(p);
  ASSERT_GT(bytes.size(), 8192u);
  // Starts at byte 4196, past the first 4096-byte page and 100 bytes into the second, then
  // overwrites every seventh byte: 4196, 4203, 4210 and so on. With page one intact, the file
  // still looks like a database when opened.
  for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  testsupport::WriteFile(p, bytes);
}

// Swaps two keys' letters inside their cells: every page stays well formed (a quick check passes),
// but the rows are out of key order, so look-ups miss rows and writes land where reads never look.
void SwapKeysInPlace(const std::string& p) {
  Exec(p,
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES ('Key_A', 0, 1), ('Key_B', 0, 2), ('Key_C', 0, 3)");
  std::string bytes = testsupport::ReadFile(p);
  const size_t a = bytes.find("Key_A"), c = bytes.find("Key_C");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  // Offset 4 is the letter after "Key_", so the stored order A, B, C becomes C, B, A. Lengths do
  // not change, which keeps the cells well formed.
  std::swap(bytes[a + 4], bytes[c + 4]);
  testsupport::WriteFile(p, bytes);
}

TEST_F(SqlitePrefStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& p) {
         testsupport::WriteFile(p, std::string(5000, '\x5a'));
         testsupport::WriteFile(p + "-wal", "not a wal");
         testsupport::WriteFile(p + "-shm", "not a shm");
       }},
      {"text file", [](const std::string& p) { testsupport::WriteFile(p, "Coin=12\nGem=3\n"); }},
      {"someone else's database", [](const std::string& p) { Exec(p, "CREATE TABLE scores (name, points)"); }},
      {"prefs table of another shape",
       [](const std::string& p) {
         Exec(p, "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('Coin','1')");
       }},
      {"damaged pages", DamagePages},
      {"rows out of key order", SwapKeysInPlace},
  };
  const std::string aside = path_ + ".corrupt-20240305-140709";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's moved-aside file as well; if it stayed, the next one would get a
    // different name than aside.
    for (const auto& name : FilesInDir()) fs::remove(dir_.File(name));
    c.make(path_);
    const std::string original = testsupport::ReadFile(path_);
    // Noted before the store opens, since opening may create or remove companion files of its own.
    const bool hadWal = fs::exists(path_ + "-wal");

    // Starts after the file is made, so the store that DamagePages opens for itself cannot add to
    // the error count.
    storagetest::TraceCapture trace;
    auto store = engine::OpenSqlitePrefStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(store->GetInt("Hint", 1), 1);
    store->SetInt("Coin", 4);
    EXPECT_EQ(store->GetInt("Coin"), 4);

    // Compared after the new store has taken a write, so this also shows that the fresh database
    // leaves the old bytes alone.
    EXPECT_EQ(testsupport::ReadFile(aside), original);
    if (hadWal) {
      EXPECT_EQ(testsupport::ReadFile(aside + "-wal"), "not a wal");
      EXPECT_EQ(testsupport::ReadFile(aside + "-shm"), "not a shm");
    }
    const auto errors = trace.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The trailing space matters: aside begins with path_, so without it the new name alone would
    // satisfy this search and the original path could be missing from the message.
    EXPECT_NE(errors[0].find(path_ + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
  }
}

// With the clock held, both files ask for the same name. The second must take the suffix -2 and
// not replace the first, whose content is checked last.
TEST_F(SqlitePrefStoreTest, SecondBadFileInTheSameSecondKeepsTheFirstOneAside) {
  testsupport::WriteFile(path_, "first");
  ASSERT_NE(engine::OpenSqlitePrefStore(path_), nullptr);
  fs::remove(path_);
  testsupport::WriteFile(path_, "second");
  ASSERT_NE(engine::OpenSqlitePrefStore(path_), nullptr);
  EXPECT_EQ(testsupport::ReadFile(path_ + ".corrupt-20240305-140709"), "first");
  EXPECT_EQ(testsupport::ReadFile(path_ + ".corrupt-20240305-140709-2"), "second");
}

// A directory stands where the file should be. The store must answer null and report an error, and
// unlike an unusable file the directory is not renamed.
TEST_F(SqlitePrefStoreTest, PathThatCannotHoldAFileIsRefusedWithoutTouchingIt) {
  fs::create_directories(path_);
  storagetest::TraceCapture trace;
  EXPECT_EQ(engine::OpenSqlitePrefStore(path_), nullptr);
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_FALSE(trace.Errors().empty());
  for (const auto& name : FilesInDir()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

TEST_F(SqlitePrefStoreTest, FailedWriteInsideATransactionKeepsNoneOfIt) {
  // A trigger refuses one key, the way a full disk would refuse a write halfway through a change.
  for (const char* how : {"ABORT", "ROLLBACK"}) {
    SCOPED_TRACE(how);
    fs::remove(path_);
    // The temporary store creates the table, writes Coin and closes at the end of the statement,
    // so the trigger is added to a finished file.
    engine::OpenSqlitePrefStore(path_)->SetInt("Coin", 10);
    Exec(path_, (std::string("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Bad' BEGIN SELECT RAISE(") +
                 how + ", 'refused'); END")
                    .c_str());
    auto store = engine::OpenSqlitePrefStore(path_);
    ASSERT_NE(store, nullptr);
    storagetest::TraceCapture trace;
    {
      PrefStore::Transaction t(*store);
      store->SetInt("Coin", 5);
      store->SetInt("Bad", 1);
      store->SetInt("Gem", 2);  // after the failure: must not land on its own either
      t.Commit();
    }
    // Coin was set to 5 before the refusal and Gem after it; neither may remain, even though
    // Commit was called.
    EXPECT_EQ(store->GetInt("Coin"), 10);
    EXPECT_FALSE(store->HasKey("Gem"));
    EXPECT_TRUE(trace.Lines("pref_set").empty());
    EXPECT_FALSE(trace.Errors().empty());

    // Outside a transaction the failure stays with its own write.
    store->SetInt("Bad", 1);
    store->SetInt("Coin", 6);
    EXPECT_EQ(store->GetInt("Coin"), 6);
    EXPECT_FALSE(store->HasKey("Bad"));
    // Just the Coin write is traced: the refused Bad leaves no line, and the failed transaction
    // above does not block later writes.
    ASSERT_EQ(trace.Lines("pref_set").size(), 1u);
    EXPECT_EQ(trace.Lines("pref_set")[0]["key"], "Coin");
  }
}

}  // namespace
