// Behaviour both preference stores share: the SQLite store and the in-memory one must agree.
#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using engine::PrefStore;
using engine::PrefValue;

// Runs one set of expectations against two preference stores, so a difference in value kinds, key
// order, transactions or trace lines fails for the store that strays. A StoreMaker opens a store
// in the test's own temporary directory, the fixture owns both, and the TEST_P bodies see just a
// PrefStore reference. The transaction tests rest on scope: a Transaction that ends without Commit
// undoes its writes. Where seeding writes must not count, the TraceCapture starts after them. The
// tests after the instantiation cover the number format of the JSON dump and the process-wide
// store.
struct StoreMaker {
  const char* name;
  std::function<std::unique_ptr<PrefStore>(const testsupport::TempDir&)> make;
};

class PrefStoreTest : public testing::TestWithParam<StoreMaker> {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so store() does not dereference null
  // when a store cannot be opened.
  void SetUp() override {
    store_ = GetParam().make(dir_);
    ASSERT_NE(store_, nullptr);
  }
  PrefStore& store() { return *store_; }

  // Declared before store_ because members are destroyed in reverse order: the store goes first,
  // while its directory object still exists.
  testsupport::TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

// Comparing bit patterns is stricter than ==, which calls 0.0 and -0.0 equal and a NaN unequal to
// itself.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Builds floats that no plain literal spells, such as a NaN with chosen payload bits.
float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Key('i', 3) gives "i3", so the kind letter keeps the int, float and string keys apart in one
// store.
std::string Key(char kind, size_t i) {
  std::string key(1, kind);
  key += std::to_string(i);  // not "x" + ...: g++ 12 -O3 warns about a copy that cannot overlap
  return key;
}

// All three kinds are written before the first read, so a write that disturbed another key would
// show as well as a value that changed on its way. The defaults passed to the reads, 42 and "?",
// are not among the values written, so a lost key cannot pass as a match.
TEST_P(PrefStoreTest, EveryKindReadsBackExactly) {
  const std::vector<int32_t> ints = {0, -1, 7, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};
  const std::vector<float> floats = {85.0f,
                                     80.4123f,
                                     -0.0f,
                                     0.1f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::infinity(),
                                     FromBits(0x7fc01234u)};  // a NaN with a payload
  // The explicit length 3 keeps the zero byte inside "a\0b"; built from the bare literal, the
  // string would stop after "a".
  const std::vector<std::string> strings = {
      "", "en", "2024-03-05T14:07:09", "Tiếng Việt العربية", std::string("a\0b", 3), std::string(10000, 'x')};
  for (size_t i = 0; i < ints.size(); ++i) store().SetInt(Key('i', i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) store().SetFloat(Key('f', i), floats[i]);
  for (size_t i = 0; i < strings.size(); ++i) store().SetString(Key('s', i), strings[i]);

  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store().GetInt(Key('i', i), 42), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) {
    // The message gives the index because a printed NaN or -0.0 would not tell which entry failed.
    EXPECT_EQ(Bits(store().GetFloat(Key('f', i), 42.0f)), Bits(floats[i])) << "float " << i;
  }
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(store().GetString(Key('s', i), "?"), strings[i]);
  // The untyped Get must carry the kind too: s1 is strings[1], "en", held as a string alternative.
  EXPECT_EQ(store().Get("s1"), std::optional<PrefValue>(std::string("en")));
}

TEST_P(PrefStoreTest, AbsentKeyOrOtherKindReadsTheDefault) {
  store().SetInt("Coin", 12);
  store().SetFloat("IQ", 90.5f);
  store().SetString("Language", "vi");

  EXPECT_EQ(store().GetInt("Missing", 3), 3);
  EXPECT_FALSE(store().HasKey("Missing"));
  EXPECT_EQ(store().Get("Missing"), std::nullopt);
  EXPECT_EQ(store().GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(store().GetString("Coin", "d"), "d");
  EXPECT_EQ(store().GetInt("IQ", 4), 4);
  EXPECT_EQ(store().GetInt("Language", 5), 5);
  EXPECT_TRUE(store().HasKey("Coin"));

  // A write of another kind replaces the kind too.
  store().SetString("Coin", "many");
  // One key holds one value of one kind, so the earlier int 12 must be gone and not merely hidden
  // behind the new string.
  EXPECT_EQ(store().GetInt("Coin", -1), -1);
  EXPECT_EQ(store().GetString("Coin"), "many");
}

TEST_P(PrefStoreTest, EmptyKeyAndEmptyTextAreValues) {
  store().SetString("", "");
  // A default string_view has a null data pointer and length zero. It must be stored as empty
  // text, not taken for a missing value, and the "default" passed to the reads below would expose
  // that mistake.
  store().SetString("Empty", std::string_view());
  EXPECT_TRUE(store().HasKey(""));
  EXPECT_EQ(store().GetString("", "default"), "");
  EXPECT_EQ(store().GetString("Empty", "default"), "");
}

// Keys go in as b, a, c and must come out sorted. Deleting a key that was never there has to leave
// the others alone.
TEST_P(PrefStoreTest, ListsByKeyAndDeletes) {
  store().SetInt("b", 2);
  store().SetString("a", "1");
  store().SetFloat("c", 3.0f);
  store().DeleteKey("b");
  store().DeleteKey("never there");
  auto all = store().All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[1].key, "c");
  // Comparing whole PrefValues checks the kind as well as the number: an int 3 would not match.
  EXPECT_EQ(all[1].value, PrefValue(3.0f));
  store().DeleteAll();
  EXPECT_TRUE(store().All().empty());
}

TEST_P(PrefStoreTest, CommittedTransactionLandsWhole) {
  store().SetInt("Coin", 10);
  {
    PrefStore::Transaction t(store());
    store().SetInt("Coin", 5);
    store().SetInt("Skin0", 3);
    EXPECT_EQ(store().GetInt("Coin"), 5);  // reads inside see the pending change
    t.Commit();
  }
  EXPECT_EQ(store().GetInt("Coin"), 5);
  EXPECT_EQ(store().GetInt("Skin0"), 3);
}

// The scope overwrites one key, adds another and deletes a third, so the rollback has to reverse
// each sort of change: Coin returns from 5 to 10, Fresh vanishes and Language comes back.
TEST_P(PrefStoreTest, UncommittedTransactionLeavesEverythingAsBefore) {
  store().SetInt("Coin", 10);
  store().SetString("Language", "en");
  {
    PrefStore::Transaction t(store());
    store().SetInt("Coin", 5);
    store().SetInt("Fresh", 1);
    store().DeleteKey("Language");
  }
  EXPECT_EQ(store().GetInt("Coin"), 10);
  EXPECT_FALSE(store().HasKey("Fresh"));
  EXPECT_EQ(store().GetString("Language"), "en");
  // The store is usable on its own again: a later write is kept.
  store().SetInt("Coin", 11);
  EXPECT_EQ(store().GetInt("Coin"), 11);
}

TEST_P(PrefStoreTest, NestedScopesJoinTheOutermost) {
  store().SetInt("Coin", 10);
  {
    PrefStore::Transaction outer(store());
    {
      PrefStore::Transaction inner(store());
      store().SetInt("Coin", 20);
      inner.Commit();
    }
    // The inner commit is not durable on its own: the outer rollback takes it back.
  }
  EXPECT_EQ(store().GetInt("Coin"), 10);

  // Started after the first half, so the counts below cover just the doomed outer transaction.
  storagetest::TraceCapture trace;
  {
    PrefStore::Transaction outer(store());
    store().SetInt("Coin", 30);
    { PrefStore::Transaction abandoned(store()); }
    // The inner scope ended without a commit, which dooms the outer one. This Commit therefore
    // stores nothing: Coin stays 10 instead of 30, one error is reported and no pref_set line
    // appears.
    outer.Commit();  // cannot land whole any more
  }
  EXPECT_EQ(store().GetInt("Coin"), 10);
  EXPECT_EQ(trace.Errors().size(), 1u);
  EXPECT_TRUE(trace.Lines("pref_set").empty());
}

TEST_P(PrefStoreTest, TracesWritesOnceTheyAreDurable) {
  storagetest::TraceCapture trace;
  store().SetInt("Coin", 7);
  store().SetFloat("IQ", 85.0f);
  store().SetFloat("IQ2", 80.4123f);
  store().SetString("Language", "vi");
  {
    PrefStore::Transaction t(store());
    store().SetInt("Gem", 1);
    store().SetInt("Hint", 2);
    // The four writes made outside a transaction are traced at once, while Gem and Hint wait for
    // the commit. The final count is therefore 4 + 2 = 6, with nothing for RolledBack.
    EXPECT_EQ(trace.Lines("pref_set").size(), 4u);  // not before the commit
    t.Commit();
  }
  {
    PrefStore::Transaction t(store());
    store().SetInt("RolledBack", 1);
  }
  const auto lines = trace.Lines("pref_set");
  ASSERT_EQ(lines.size(), 6u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Coin", "int"}, {"IQ", "float"}, {"IQ2", "float"}, {"Language", "string"}, {"Gem", "int"}, {"Hint", "int"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i]["key"], expected[i].first);
    EXPECT_EQ(lines[i]["kind"], expected[i].second);
  }
  EXPECT_EQ(lines[0]["value"], 7);
  EXPECT_TRUE(lines[1]["value"].is_number_float());
  // The text is compared because the number alone would hide two slips: 85.0 written as the
  // integer 85, and 80.4123f widened to double, which would print with extra digits.
  EXPECT_EQ(lines[1]["value"].dump(), "85.0");
  EXPECT_EQ(lines[2]["value"].dump(), "80.4123");
  EXPECT_EQ(lines[3]["value"], "vi");
}

// The pref_set and pref_delete lines of a trace, in order, as "set Key" and "delete Key".
std::vector<std::string> Changes(const storagetest::TraceCapture& trace) {
  // One pass over all events keeps sets and deletions in their relative order, which separate
  // lists per event name would lose.
  std::vector<std::string> out;
  for (const auto& line : trace.All())
    if (line["ev"] == "pref_set" || line["ev"] == "pref_delete")
      out.push_back(std::string(line["ev"] == "pref_set" ? "set " : "delete ") + line["key"].get<std::string>());
  return out;
}

TEST_P(PrefStoreTest, TracesEveryDeletionOnceItIsDurable) {
  struct Case {
    const char* name;
    std::function<void(PrefStore&)> run;
    std::vector<std::string> changes;
    std::vector<std::string> keysLeft;
  };
  const std::vector<Case> cases = {
      {"one key", [](PrefStore& s) { s.DeleteKey("Gem"); }, {"delete Gem"}, {"Coin", "Language"}},
      {"a key that is not there is no deletion", [](PrefStore& s) { s.DeleteKey("Nope"); }, {},
       {"Coin", "Gem", "Language"}},
      {"all of them, by key", [](PrefStore& s) { s.DeleteAll(); }, {"delete Coin", "delete Gem", "delete Language"}, {}},
      {"in a transaction, in order with the writes",
       [](PrefStore& s) {
         // Hint is created and deleted within one transaction, and both steps must still be
         // traced: pending changes are not collapsed into their net effect.
         PrefStore::Transaction t(s);
         s.SetInt("Hint", 1);
         s.DeleteKey("Coin");
         s.DeleteKey("Hint");
         t.Commit();
       },
       {"set Hint", "delete Coin", "delete Hint"},
       {"Gem", "Language"}},
      {"a rolled-back transaction deletes nothing",
       [](PrefStore& s) {
         PrefStore::Transaction t(s);
         s.DeleteAll();
       },
       {},
       {"Coin", "Gem", "Language"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so each starts by clearing what the previous one left and seeding
    // the same three keys.
    store().DeleteAll();
    store().SetInt("Coin", 5);
    store().SetInt("Gem", 2);
    store().SetString("Language", "vi");
    // Must start after the seeding, or the clean-up deletions and the three writes would appear
    // among the expected changes.
    storagetest::TraceCapture trace;
    c.run(store());
    EXPECT_EQ(Changes(trace), c.changes);
    std::vector<std::string> left;
    for (const auto& e : store().All()) left.push_back(e.key);
    EXPECT_EQ(left, c.keysLeft);
  }
}

// Inside the transaction the deletion is already visible to reads but not yet in the trace, since
// a rollback could still undo it.
TEST_P(PrefStoreTest, HoldsDeletionLinesBackUntilTheCommit) {
  store().SetInt("Coin", 5);
  storagetest::TraceCapture trace;
  PrefStore::Transaction t(store());
  store().DeleteKey("Coin");
  EXPECT_FALSE(store().HasKey("Coin"));
  EXPECT_TRUE(Changes(trace).empty());
  t.Commit();
  EXPECT_EQ(Changes(trace), std::vector<std::string>{"delete Coin"});
}

TEST_P(PrefStoreTest, DumpsEveryPreferenceAsOneJsonObject) {
  EXPECT_EQ(engine::DumpPrefsJson(store()), "{}");
  store().SetString("Language", "say \"hi\"\n\\");
  store().SetInt("Coin", -3);
  store().SetFloat("IQ", 85.0f);
  const std::string dump = engine::DumpPrefsJson(store());
  // Keys come out sorted although Language was written first. In the raw literal the backslashes
  // are the dump's own: quote, newline and backslash each appear escaped.
  EXPECT_EQ(dump, R"({"Coin":-3,"IQ":85.0,"Language":"say \"hi\"\n\\"})");
  EXPECT_TRUE(nlohmann::json::parse(dump)["IQ"].is_number_float());
}

// The names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores. The memory store ignores the directory.
const StoreMaker kStores[] = {
    {"Memory", [](const testsupport::TempDir&) { return engine::MakeMemoryPrefStore(); }},
    {"Sqlite", [](const testsupport::TempDir& dir) { return engine::OpenSqlitePrefStore(dir.File("prefs.sqlite")); }},
};

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreTest, testing::ValuesIn(kStores),
                         [](const testing::TestParamInfo<StoreMaker>& param) { return param.param.name; });

// The dump must keep a float recognisable as one, so 1e20 gains a fraction before its exponent.
// 16777217 is 2^24 + 1, which a float cannot hold; the literal is already 16777216 before it
// reaches the store.
TEST(DumpPrefsJson, FloatsTakeTheFewestDigitsThatReadBackWithAFraction) {
  const std::vector<std::pair<float, std::string>> cases = {
      {85.0f, "85.0"},
      {80.4123f, "80.4123"},
      {0.1f, "0.1"},
      {-0.0f, "-0.0"},
      {1e20f, "1.0e+20"},
      {1.5e-7f, "1.5e-07"},
      {16777217.0f, "16777216.0"},
      {std::numeric_limits<float>::infinity(), "null"},  // JSON has no infinity
  };
  auto store = engine::MakeMemoryPrefStore();
  for (const auto& [value, text] : cases) {
    store->DeleteAll();
    store->SetFloat("f", value);
    EXPECT_EQ(engine::DumpPrefsJson(*store), "{\"f\":" + text + "}") << text;
    // Infinity is dumped as "null", which std::stof would reject by throwing.
    if (std::isfinite(value)) {
      EXPECT_EQ(std::stof(text), value);
    }
  }
}

// The child's exit code tells the failures apart: 2 when the value was not kept or the fallback
// counts as a set store, 1 when the number of errors is not one. The message is matched against
// the child's stderr.
TEST(Prefs, WithoutAStoreFallsBackToMemoryAndSaysSo) {
  // In a child process: the fallback is made once per process.
  EXPECT_EXIT(
      {
        engine::SetPrefs(nullptr);
        size_t errors = 0;
        {
          storagetest::TraceCapture trace;
          engine::Prefs().SetInt("Coin", 4);
          const bool kept = engine::Prefs().GetInt("Coin") == 4;
          errors = trace.Errors().size();
          if (!kept || engine::HasPrefs()) std::_Exit(2);
        }
        std::_Exit(errors == 1 ? 0 : 1);  // said once, not at every call
      },
      testing::ExitedWithCode(0), "no store was set");

  auto mine = engine::MakeMemoryPrefStore();
  engine::SetPrefs(mine.get());
  EXPECT_TRUE(engine::HasPrefs());
  EXPECT_EQ(&engine::Prefs(), mine.get());
  // SetPrefs was handed a raw pointer while mine keeps ownership, so the global is cleared before
  // mine is destroyed.
  engine::SetPrefs(nullptr);
  EXPECT_FALSE(engine::HasPrefs());
}

}  // namespace
