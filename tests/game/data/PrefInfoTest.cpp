/*
 * Exercises the player's saved progress, from hearts, skins and levels to IQ and the daily
 * calendar, as PrefInfo reads and writes it through the global preference store. The fixture
 * installs an in-memory store and a pinned clock before each test and removes both afterwards, so
 * PrefInfo's static calls and the raw key access see the same data. Many checks compare the whole
 * store as JSON, which catches a stray key as well as a wrong value. The last tests run one table
 * of multi-key changes against a rollback, a refused write and a subscriber, to show that each
 * lands completely or not at all.
 */
#include "game/data/PrefInfo.h"

#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

namespace {

using engine::DateTime;
using engine::Prefs;
using game::GameMode;
using game::PrefInfo;
namespace PrefKeys = game::PrefKeys;
namespace Pref = game::Pref;

// Stays 0 throughout, so the wall clock moves only when a test sets or advances it, and
// comparisons with now_ can be exact.
double g_real = 0;
double FakeReal() { return g_real; }

class PrefInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    // The zone has to be fixed before the local text below is parsed, or the same text would mean
    // a different instant on each machine.
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    now_ = *DateTime::ParseLocalText("2024-03-05T14:07:09");
    engine::SetPrefs(store_.get());
    engine::WallClock::SetRealTimeSource(&FakeReal);
    engine::WallClock::Set(now_);
  }
  // Runs before the fixture's members are destroyed, so the global pointer is cleared while store_
  // still exists.
  void TearDown() override {
    engine::SetPrefs(nullptr);
    engine::WallClock::SetRealTimeSource(nullptr);
    engine::WallClock::UseSystem();
  }

  // The fixture keeps ownership; SetPrefs gets only the raw pointer. GoogleTest builds a new
  // fixture for each test, so every test starts with an empty store.
  std::unique_ptr<engine::PrefStore> store_ = engine::MakeMemoryPrefStore();
  DateTime now_;
};

TEST_F(PrefInfoTest, FreshInstallReadsTheNewPlayerDefaults) {
  struct Case {
    const char* what;
    std::function<bool()> holds;
  };
  const Case cases[] = {
      {"coins 0", [] { return PrefInfo::GetCoin() == 0; }},
      {"gems 0", [] { return PrefInfo::GetGem() == 0; }},
      {"hints 1", [] { return PrefInfo::TotalHint() == 1; }},
      {"hearts 5", [] { return PrefInfo::GetHeart() == 5; }},
      {"IQ 85", [] { return PrefInfo::GetIQ() == 85.0f; }},
      {"level 1 unlocked in Mode0", [] { return PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) == 1; }},
      {"level 1 unlocked in Mode1", [] { return PrefInfo::GetTotalUnlockedLevel(GameMode::Mode1) == 1; }},
      {"level 1 unlocked in Mode2", [] { return PrefInfo::GetTotalUnlockedLevel(GameMode::Mode2) == 1; }},
      {"level 1 unlocked in Mode3", [] { return PrefInfo::GetTotalUnlockedLevel(GameMode::Mode3) == 1; }},
      {"no stars", [] { return PrefInfo::GetLevelStar(1, GameMode::Mode0) == 0; }},
      {"first skin worn", [] { return PrefInfo::GetCurrentSkin(0) == 0; }},
      {"calendar at day 0", [] { return PrefInfo::CurrentDailyIndex() == 0 && PrefInfo::GetDayClaim() == 0; }},
      {"no full week yet", [] { return !PrefInfo::Complete7Day(); }},
      {"no daily check yet", [] { return PrefInfo::TimeLastDayLogin().empty(); }},
      {"refill period starts now", [this] { return PrefInfo::GetLastDieTime() == now_; }},
      {"language en", [] { return Pref::Get(PrefKeys::Language) == "en"; }},
      {"sound on", [] { return Pref::Get(PrefKeys::SoundOn) == 1; }},
      {"music on", [] { return Pref::Get(PrefKeys::MusicOn) == 1; }},
      {"vibration on", [] { return Pref::Get(PrefKeys::Vibration) == 1; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.what;
  // GetLastSpinTime is left out of the table because its first read does write; it has its own
  // test below.
  EXPECT_TRUE(store_->All().empty()) << "reads must not write";
}

TEST_F(PrefInfoTest, WritesUseTheSavedKeyFormat) {
  PrefInfo::SetTotalUnlockedLevel(4, GameMode::Mode1);
  PrefInfo::SetLevelStats(12, GameMode::Mode3, 3, 1);
  PrefInfo::SetLevelStar(12, GameMode::Mode3, 2);
  PrefInfo::SetCurrentSkin(5, 2);
  PrefInfo::SetUnlocked(4, true, 1);
  PrefInfo::SetIQ(90.5f);
  PrefInfo::SetHeart(3);
  PrefInfo::SetLastDieTime(now_);
  PrefInfo::SaveTimeLastLogin("2024-03-04T08:00:00");
  // Pins names and value kinds that existing saves depend on. The lock key puts the type before
  // the id, so id 4 of type 1 is Lock_1_4. The stats text is two digits, completion mark then
  // unlocked flag: mark 3 and flag 1 give "31".
  EXPECT_EQ(engine::DumpPrefsJson(*store_),
            R"({"Heart":3,"IQ":90.5,"LastDayLogin":"2024-03-04T08:00:00","LastDieTime":"2024-03-05T14:07:09",)"
            R"("Lock_1_4":1,"Skin2":5,"Star12_Mode3":2,"Stats_12_Mode3":"31","TotalUnlockedLevel_Mode1":4})");
  // Mode number and level are joined without a separator: mode 0, level 4 ends in "04".
  EXPECT_EQ(PrefKeys::LevelHint(GameMode::Mode0, 4).name, "HintMode04");
  EXPECT_EQ(PrefKeys::SkinAds(7).name, "SkinAds7");
}

TEST_F(PrefInfoTest, LevelOneOfEveryModeStartsUnlockedAndUnfinished) {
  // With nothing stored, level 1 reads as mark 0 and unlocked 1, while level 2 reads as locked.
  EXPECT_EQ(PrefInfo::GetLevelStats(1, GameMode::Mode2), "01");
  EXPECT_EQ(PrefInfo::GetLevelStats(2, GameMode::Mode2), "00");
  EXPECT_EQ(PrefInfo::CompletionMark(1, GameMode::Mode2), 0);
}

TEST_F(PrefInfoTest, FirstFinishOfLevelFourStoresItsResults) {
  PrefInfo::SetTotalUnlockedLevel(4, GameMode::Mode0);
  const int level = 4;
  const int stars = 2;
  // In the order the level play controller writes them.
  const bool firstFinish = PrefInfo::CompletionMark(level, GameMode::Mode0) == 0;
  // The mark must be read before the stats are written, since that write raises it to 3 and the
  // level would then look already finished.
  ASSERT_TRUE(firstFinish);
  PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) + 1, GameMode::Mode0);
  PrefInfo::SetIQ(PrefInfo::GetIQ() + 1.5f);
  PrefInfo::SetLevelStar(level, GameMode::Mode0, stars);
  // The max keeps a mark above 3 from being lowered; here it is max(0, 3), which stores "31".
  PrefInfo::SetLevelStats(level, GameMode::Mode0, std::max(PrefInfo::CompletionMark(level, GameMode::Mode0), 3), 1);
  // Unlocks level 5 but carries its own mark over, so a next level that was already finished would
  // stay finished. Here the mark is 0, giving "01".
  PrefInfo::SetLevelStats(level + 1, GameMode::Mode0, PrefInfo::CompletionMark(level + 1, GameMode::Mode0), 1);

  EXPECT_EQ(PrefInfo::GetLevelStats(4, GameMode::Mode0), "31");
  EXPECT_EQ(PrefInfo::GetLevelStats(5, GameMode::Mode0), "01");
  EXPECT_EQ(PrefInfo::GetLevelStar(4, GameMode::Mode0), 2);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 5);
  EXPECT_EQ(PrefInfo::GetIQ(), 86.5f);
  EXPECT_EQ(PrefInfo::CompletionMark(4, GameMode::Mode0), 3);
}

TEST_F(PrefInfoTest, CompletionMarkIsTheFirstDigitOrZero) {
  // Only a leading decimal digit counts: "91" gives 9 and a lone "3" is enough, while a letter, a
  // minus sign or empty text gives 0.
  const std::pair<const char*, int> cases[] = {{"31", 3}, {"01", 0}, {"91", 9}, {"3", 3},
                                               {"x1", 0}, {"", 0},   {"-1", 0}};
  for (const auto& [stats, mark] : cases) {
    Pref::Set(PrefKeys::LevelStats(7, GameMode::Mode1), stats);
    EXPECT_EQ(PrefInfo::CompletionMark(7, GameMode::Mode1), mark) << '"' << stats << '"';
  }
}

TEST_F(PrefInfoTest, BestStarCountOnlyRises) {
  struct Case {
    int stored;  // -1: absent
    int star;
    int expected;
  };
  // The result is the larger of the stored and new counts: stored 3 then 1 stays 3, stored 1 then
  // 3 becomes 3. An absent record acts as 0.
  const Case cases[] = {{3, 1, 3}, {2, 2, 2}, {0, 2, 2}, {1, 3, 3}, {-1, 1, 1}, {-1, 0, 0}};
  for (const Case& c : cases) {
    // Clears the previous case's record, without which the "absent" cases would find an old star
    // count.
    store_->DeleteAll();
    if (c.stored >= 0) Pref::Set(PrefKeys::LevelStar(9, GameMode::Mode0), c.stored);
    PrefInfo::SetLevelStar(9, GameMode::Mode0, c.star);
    EXPECT_EQ(PrefInfo::GetLevelStar(9, GameMode::Mode0), c.expected) << c.stored << " then " << c.star;
  }
}

TEST_F(PrefInfoTest, SkinOwnership) {
  // Each row is id, type, owned. Only id 0 of type 0 is owned from the start; id 0 of type 1 is
  // not.
  const std::tuple<int, int, bool> fresh[] = {{0, 0, true}, {0, 1, false}, {3, 0, false}};
  for (const auto& [id, type, owned] : fresh) EXPECT_EQ(PrefInfo::IsUnlocked(id, type), owned) << id << "/" << type;

  PrefInfo::SetUnlocked(3, true, 0);
  EXPECT_TRUE(PrefInfo::IsUnlocked(3, 0));
  // The same numbers swapped name another skin, which catches an id and type mixed up when the key
  // is built.
  EXPECT_FALSE(PrefInfo::IsUnlocked(0, 3));
  PrefInfo::SetUnlocked(3, false, 0);
  EXPECT_FALSE(PrefInfo::IsUnlocked(3, 0));
  // Locking stores a 0 rather than removing the key; the default of -1 tells the two apart.
  EXPECT_EQ(Prefs().GetInt("Lock_0_3", -1), 0);
  PrefInfo::SetUnlocked(0, false, 0);
  EXPECT_TRUE(PrefInfo::IsUnlocked(0, 0));  // the first skin cannot be taken away
}

TEST_F(PrefInfoTest, HeartsFloorAtZeroAndDefaultToTheNewPlayerCount) {
  // While no heart count is stored, GetHeart falls back to this value. Once SetHeart has run, the
  // stored count wins, even when it is 0.
  Pref::Set(PrefKeys::TotalExtraLife, 7);
  EXPECT_EQ(PrefInfo::GetHeart(), 7);
  PrefInfo::SetHeart(-2);
  EXPECT_EQ(PrefInfo::GetHeart(), 0);
  PrefInfo::SetHeart(3);
  EXPECT_EQ(PrefInfo::GetHeart(), 3);
}

TEST_F(PrefInfoTest, SeventhDailyClaimWrapsTheCalendarAndCompletesTheWeek) {
  // Stops one short of the wrap: after claims 1 to 6 the index equals the number of claims and the
  // week is still incomplete.
  for (int claim = 1; claim <= 6; ++claim) {
    PrefInfo::SetCurrentDailyGiftIndex();
    EXPECT_EQ(PrefInfo::CurrentDailyIndex(), claim);
    EXPECT_FALSE(PrefInfo::Complete7Day());
  }
  testsupport::TempDir dir;
  // The trace is open for the seventh claim alone, so the list below holds that claim's writes and
  // none from the loop.
  engine::Trace::Open(dir.File("trace.jsonl"));
  PrefInfo::SetCurrentDailyGiftIndex();
  engine::Trace::Close();
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 0);
  EXPECT_TRUE(PrefInfo::Complete7Day());
  EXPECT_EQ(PrefInfo::GetDayClaim(), 7);

  std::vector<std::string> writes;
  for (const auto& line : testsupport::ReadJsonLines(dir.File("trace.jsonl"))) {
    if (line["ev"] == "pref_set") writes.push_back(line["key"].get<std::string>() + "=" + line["value"].dump());
  }
  // Fixes the order of the writes, too: the index reaches 7, the week is flagged, the index
  // returns to 0 and the running total is stored last.
  EXPECT_EQ(writes,
            (std::vector<std::string>{"CurrentDailyIndex=7", "Complete7Day=1", "CurrentDailyIndex=0", "DayClaimed=7"}));

  // The eighth claim shows which values wrap: the index starts over at 1, while the total goes on
  // to 8 and the week stays complete.
  PrefInfo::SetCurrentDailyGiftIndex();
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 1);
  EXPECT_EQ(PrefInfo::GetDayClaim(), 8);
  EXPECT_TRUE(PrefInfo::Complete7Day());
}

TEST_F(PrefInfoTest, DailyClaimInsideAnAbandonedChangeLeavesNothing) {
  {
    // Leaves scope without a commit, so the claim's own writes must be undone with it even though
    // the claim itself succeeded.
    engine::PrefStore::Transaction purchase(Prefs());
    PrefInfo::SetCurrentDailyGiftIndex();
  }
  EXPECT_TRUE(store_->All().empty());
}

TEST_F(PrefInfoTest, FirstLastSpinReadIsADayAgoAndStaysStored) {
  const DateTime dayAgo = *DateTime::ParseLocalText("2024-03-04T14:07:09");
  // With nothing stored, the read answers the clock's time less one day and saves that answer.
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), dayAgo);
  EXPECT_EQ(Pref::Get(PrefKeys::LastSpinTime), "2024-03-04T14:07:09");
  engine::WallClock::Advance(3600);
  // An hour later the answer is unchanged because it comes from the store. Worked out afresh, it
  // would be 2024-03-04T15:07:09.
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), dayAgo);
  PrefInfo::SetLastSpinTime(now_);
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), now_);
}

TEST_F(PrefInfoTest, DateTimeTextThatCannotBeReadCountsAsAbsent) {
  // A different date format, empty text, a day that does not exist (February 2024 has 29) and
  // plain junk must all be treated alike.
  const char* const unreadable[] = {"3/5/2024 2:07:09 PM", "", "2024-02-30T10:00:00", "garbage"};
  for (const char* text : unreadable) {
    SCOPED_TRACE(text);
    Pref::Set(PrefKeys::LastDieTime, text);
    EXPECT_EQ(PrefInfo::GetLastDieTime(), now_);

    Pref::Set(PrefKeys::LastSpinTime, text);
    // The fallback also replaces the bad text, as the next check shows; for LastDieTime only the
    // value returned is checked.
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), now_.AddDays(-1));
    EXPECT_EQ(Pref::Get(PrefKeys::LastSpinTime), "2024-03-04T14:07:09");
  }
  // A value of another kind is no date-time either.
  Prefs().SetInt(PrefKeys::LastSpinTime.name, 5);
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), now_.AddDays(-1));
}

// Stands in for the controller's random IQ step, counting how often it is asked.
int g_iqAsked = 0;
// Both steps are exact in binary floating point, so sums such as 85 + 1.5 = 86.5 can be compared
// for equality.
float IQGain(int level) {
  ++g_iqAsked;
  return level == 4 ? 1.5f : 0.25f;
}

TEST_F(PrefInfoTest, FirstWinUnlocksRaisesTheIQAndMarksBothLevels) {
  PrefInfo::SetTotalUnlockedLevel(4, GameMode::Mode0);
  g_iqAsked = 0;
  // The record returned describes the level before this win, which is why previousStars is 0
  // although 2 stars are now stored.
  const PrefInfo::LevelRecord was = PrefInfo::RecordWin(4, GameMode::Mode0, 2, &IQGain);
  EXPECT_TRUE(was.firstFinish);
  EXPECT_EQ(was.previousStars, 0);
  EXPECT_EQ(g_iqAsked, 1);
  EXPECT_EQ(engine::DumpPrefsJson(*store_),
            R"({"IQ":86.5,"Star4_Mode0":2,"Stats_4_Mode0":"31","Stats_5_Mode0":"01","TotalUnlockedLevel_Mode0":5})");

  // A replay with fewer stars: no unlock, no IQ (its random step is not even drawn), record kept.
  const PrefInfo::LevelRecord replay = PrefInfo::RecordWin(4, GameMode::Mode0, 1, &IQGain);
  EXPECT_FALSE(replay.firstFinish);
  EXPECT_EQ(replay.previousStars, 2);
  EXPECT_EQ(g_iqAsked, 1);
  EXPECT_EQ(engine::DumpPrefsJson(*store_),
            R"({"IQ":86.5,"Star4_Mode0":2,"Stats_4_Mode0":"31","Stats_5_Mode0":"01","TotalUnlockedLevel_Mode0":5})");
}

TEST_F(PrefInfoTest, WinKeepsTheNextLevelsCompletionMark) {
  // Level 8 is finished but not unlocked. Winning level 7 must change only the second digit,
  // turning "30" into "31".
  Pref::Set(PrefKeys::LevelStats(8, GameMode::Mode2), "30");
  PrefInfo::RecordWin(7, GameMode::Mode2, 3, &IQGain);
  EXPECT_EQ(PrefInfo::GetLevelStats(7, GameMode::Mode2), "31");
  EXPECT_EQ(PrefInfo::GetLevelStats(8, GameMode::Mode2), "31");
  // The count goes up by one from its default of 1; it is not derived from the level that was won.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode2), 2);
}

TEST_F(PrefInfoTest, SkipMarksTheLevelFinishedAndUnlocksOnlyTheFirstTime) {
  PrefInfo::RecordSkip(1, GameMode::Mode1);
  // Compared with a win, a skip writes no star and no IQ key. Level 1 becomes "31", level 2 "01",
  // and the count goes from 1 to 2.
  EXPECT_EQ(engine::DumpPrefsJson(*store_),
            R"({"Stats_1_Mode1":"31","Stats_2_Mode1":"01","TotalUnlockedLevel_Mode1":2})");
  PrefInfo::RecordSkip(1, GameMode::Mode1);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode1), 2);
}

TEST_F(PrefInfoTest, StartingIQIsStoredWithItsFlag) {
  EXPECT_FALSE(PrefInfo::IQSeeded());
  PrefInfo::StoreStartingIQ(92.0f);
  EXPECT_TRUE(PrefInfo::IQSeeded());
  // The value and the flag are stored together, and the flag is what IQSeeded reports.
  EXPECT_EQ(engine::DumpPrefsJson(*store_), R"({"IQ":92.0,"IQTest":1})");
}

TEST_F(PrefInfoTest, ReachingALevelRaisesTheCountOnlyWhenLowerAndSeedsTheIQOnce) {
  // Makes the argument visible in the result: a count of 6 gives 86 and a count of 1 gives 81.
  auto seed = [](int unlocked) { return 80.0f + static_cast<float>(unlocked); };
  PrefInfo::ReachLevel(6, GameMode::Mode0, seed);
  EXPECT_EQ(engine::DumpPrefsJson(*store_), R"({"IQ":86.0,"IQTest":1,"TotalUnlockedLevel_Mode0":6})");
  // Lower than reached, and the IQ already worked out: nothing moves.
  PrefInfo::ReachLevel(3, GameMode::Mode0, seed);
  EXPECT_EQ(engine::DumpPrefsJson(*store_), R"({"IQ":86.0,"IQTest":1,"TotalUnlockedLevel_Mode0":6})");
  // Another mode's level raises that mode; the IQ counts main levels only.
  store_->DeleteAll();
  PrefInfo::ReachLevel(4, GameMode::Mode2, seed);
  // Mode0 is still at its default of 1 here, so the seed is 80 + 1 = 81 and not 84.
  EXPECT_EQ(engine::DumpPrefsJson(*store_), R"({"IQ":81.0,"IQTest":1,"TotalUnlockedLevel_Mode2":4})");
}

TEST_F(PrefInfoTest, CountersAtTheTopStayThereAndAnUnreadableIQIsRepaired) {
  // One more than this would overflow a signed 32-bit count, so another unlock has to leave it
  // where it is.
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  // Adding this value to an ordinary IQ or to itself must not end in infinity; the stored result
  // stays at the largest finite float.
  constexpr float kTopIQ = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    std::function<void()> stored;  // what the store holds before
    std::function<void()> run;
    int32_t unlocked;
    float iq;
  };
  // Each row ends with the expected count and IQ. A non-finite IQ reads as the default 85, and a
  // win after it adds to that default: 85 + 0.25 = 85.25.
  const Case cases[] = {
      {"a first win at the top count", [] { PrefInfo::SetTotalUnlockedLevel(kTop, GameMode::Mode0); },
       [] { PrefInfo::RecordWin(3, GameMode::Mode0, 3, &IQGain); }, kTop, 85.25f},
      {"a first skip at the top count", [] { PrefInfo::SetTotalUnlockedLevel(kTop, GameMode::Mode0); },
       [] { PrefInfo::RecordSkip(3, GameMode::Mode0); }, kTop, 85.0f},
      {"a first win at the top IQ", [] { PrefInfo::SetIQ(kTopIQ); },
       [] { PrefInfo::RecordWin(3, GameMode::Mode0, 3, [](int) { return kTopIQ; }); }, 2, kTopIQ},
      {"a NaN IQ", [] { PrefInfo::SetIQ(std::numeric_limits<float>::quiet_NaN()); }, [] {}, 1, 85.0f},
      {"an infinite IQ", [] { PrefInfo::SetIQ(std::numeric_limits<float>::infinity()); }, [] {}, 1, 85.0f},
      {"a NaN IQ, then a first win", [] { PrefInfo::SetIQ(std::numeric_limits<float>::quiet_NaN()); },
       [] { PrefInfo::RecordWin(3, GameMode::Mode0, 3, &IQGain); }, 2, 85.25f},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file store, since it is there that a NaN has to survive a round trip.
    auto disk = engine::OpenSqlitePrefStore(dir.File(std::string(c.what) + ".sqlite"));
    ASSERT_NE(disk, nullptr);
    engine::SetPrefs(disk.get());
    c.stored();
    c.run();
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), c.unlocked);
    EXPECT_EQ(PrefInfo::GetIQ(), c.iq);
    // Stored as read: finite, so the dump holds a number rather than null.
    if (std::optional<engine::PrefValue> stored = disk->Get("IQ")) {
      // Reached only if the key exists; the skip at the top count, for example, leaves the IQ at
      // its unstored default.
      EXPECT_EQ(std::get<float>(*stored), c.iq);
    }
    EXPECT_EQ(engine::DumpPrefsJson(*disk).find("null"), std::string::npos) << engine::DumpPrefsJson(*disk);
    // Puts the fixture's store back before disk is destroyed at the end of this pass, so the
    // global pointer never refers to a dead store.
    engine::SetPrefs(store_.get());
  }
}

// Every change that touches several keys, each on a player who has played a little.
struct MultiKeyChange {
  const char* what;
  // A plain function pointer, so the entries below must be lambdas without captures.
  void (*run)();
};
// The entries depend on the state SeedPlayedPlayer leaves: level 4 is unfinished, so winning it is
// a first finish, while level 2 already has mark 3 and counts as a replay. Changing either side
// means checking the other.
const MultiKeyChange kMultiKeyChanges[] = {
    {"first win", [] { PrefInfo::RecordWin(4, GameMode::Mode0, 3, &IQGain); }},
    {"replayed win", [] { PrefInfo::RecordWin(2, GameMode::Mode0, 3, &IQGain); }},
    {"skip", [] { PrefInfo::RecordSkip(4, GameMode::Mode0); }},
    {"starting IQ", [] { PrefInfo::StoreStartingIQ(95.0f); }},
    {"seventh daily claim", [] { PrefInfo::SetCurrentDailyGiftIndex(); }},
    {"reaching a level", [] { PrefInfo::ReachLevel(9, GameMode::Mode0, [](int n) { return 90.0f + n; }); }},
};

// Chosen so that every change in the table has something to alter. Level 2 holds one star, so a
// three-star replay improves it; the daily index is 6, so the next claim wraps; and SetIQ leaves
// the seeded flag unset, so reaching a level still stores a starting IQ.
void SeedPlayedPlayer() {
  PrefInfo::SetTotalUnlockedLevel(4, GameMode::Mode0);
  PrefInfo::SetLevelStats(2, GameMode::Mode0, 3, 1);
  PrefInfo::SetLevelStar(2, GameMode::Mode0, 1);
  PrefInfo::SetIQ(87.0f);
  Pref::Set(PrefKeys::CurrentDailyIndex, 6);
  Pref::Set(PrefKeys::DayClaimed, 6);
}

TEST_F(PrefInfoTest, MultiKeyChangeInsideAnAbandonedTransactionLeavesNothing) {
  for (const MultiKeyChange& change : kMultiKeyChanges) {
    SCOPED_TRACE(change.what);
    store_->DeleteAll();
    SeedPlayedPlayer();
    const std::string before = engine::DumpPrefsJson(*store_);
    {
      engine::PrefStore::Transaction crashed(Prefs());
      change.run();
      // Without this check, a change that wrote nothing at all would pass the comparison after the
      // rollback.
      EXPECT_NE(engine::DumpPrefsJson(*store_), before) << "the change must be visible inside";
    }
    EXPECT_EQ(engine::DumpPrefsJson(*store_), before);
  }
}

// Changes a store file behind the store's back.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed assertion here returns from this helper only; the calling test carries on and is
  // reported as failed.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(PrefInfoTest, MultiKeyChangeWhoseLastWriteFailsLeavesNothing) {
  // The disk refuses the last key each change writes, as a full disk would halfway through.
  testsupport::TempDir dir;
  for (const MultiKeyChange& change : kMultiKeyChanges) {
    SCOPED_TRACE(change.what);
    const std::string path = dir.File(std::string(change.what) + ".sqlite");
    {
      auto seed = engine::OpenSqlitePrefStore(path);
      ASSERT_NE(seed, nullptr);
      engine::SetPrefs(seed.get());
      // Seeding has to come before the trigger is installed, since it writes IQ and DayClaimed,
      // which the trigger refuses. The block then closes this store before the file is opened by
      // other means.
      SeedPlayedPlayer();
      engine::SetPrefs(store_.get());
    }
    // The stats keys are those of the level after the one played: level 4 leads to Stats_5_Mode0
    // and level 2 to Stats_3_Mode0. In SQLite, RAISE(ABORT) undoes the failing statement but keeps
    // the surrounding transaction open, so earlier writes disappear only if the change as a whole
    // is rolled back.
    Exec(path,
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key IN "
         "('Stats_5_Mode0', 'Stats_3_Mode0', 'IQ', 'DayClaimed') BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto disk = engine::OpenSqlitePrefStore(path);
    ASSERT_NE(disk, nullptr);
    engine::SetPrefs(disk.get());
    const std::string before = engine::DumpPrefsJson(*disk);
    change.run();
    // Reads through the same open store that ran the change, so the values it hands out must be
    // back to the old ones.
    EXPECT_EQ(engine::DumpPrefsJson(*disk), before);
    engine::SetPrefs(store_.get());
  }
}

TEST_F(PrefInfoTest, EachMultiKeyChangeNoticesOnceAfterItLands) {
  int notices = 0;
  std::string seen;
  // Declared after the variables it captures and therefore destroyed before them, so the handler
  // cannot run on dead locals.
  auto subscription = PrefInfo::Changed().Subscribe([&] {
    ++notices;
    seen = engine::DumpPrefsJson(Prefs());
  });
  for (const MultiKeyChange& change : kMultiKeyChanges) {
    SCOPED_TRACE(change.what);
    store_->DeleteAll();
    SeedPlayedPlayer();
    // Reset after seeding, so that notices raised by the seeding itself are not counted.
    notices = 0;
    change.run();
    EXPECT_EQ(notices, 1);
    // The handler took its copy while it was being called. A notice sent between two writes would
    // have captured a store that still lacked the later keys.
    EXPECT_EQ(seen, engine::DumpPrefsJson(*store_)) << "the notice comes once everything is stored";
  }
}

}  // namespace
