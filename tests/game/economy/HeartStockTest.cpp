/*
 * Checks the heart refill rules: how a progress table gives the refill period, how hearts are
 * credited for time spent away, and how spending and gifts move the count. The state lives in two
 * preferences, the count under "Heart" and the start of the running period under "LastDieTime",
 * and the tests seed and inspect both. Load, Use and Add are handed the current moment, so
 * expectations are written as offsets from one fixed time. The recurring rule is that the stamp
 * moves by whole periods, which keeps the part of a period already waited.
 */
#include "game/economy/HeartStock.h"

#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefKeys.h"
#include "tests/engine/storage/TraceCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using engine::DateTime;
using game::HeartStock;
namespace Pref = game::Pref;
namespace PrefKeys = game::PrefKeys;

constexpr int64_t kMinute = 60;
// 3652 days, or 315532800 seconds. That is an exact multiple of five minutes, so the long-absence
// case leaves no remainder.
constexpr int64_t kTenYears = 3652LL * 86400;

class HeartStockTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    engine::SetPrefs(store.get());
  }
  void TearDown() override { engine::SetPrefs(nullptr); }

  // An empty optional leaves the key absent, which is a different state from a count of 0 or an
  // empty stamp.
  void Stock(std::optional<int> heart, std::optional<std::string> stamp) {
    store->DeleteAll();
    if (heart) store->SetInt("Heart", *heart);
    if (stamp) store->SetString("LastDieTime", *stamp);
  }
  // Gives no value when the key is absent, so a deleted stamp can be told from one stored as empty
  // text.
  std::optional<std::string> Stamp() { return Pref::Find(PrefKeys::LastDieTime); }
  // Negative offsets lie in the past: At(-120) is "2024-03-05T14:05:09".
  static std::string At(int64_t secondsFromNow) { return now.AddSeconds(secondsFromNow).ToLocalText(); }

  std::unique_ptr<engine::PrefStore> store = engine::MakeMemoryPrefStore();
  static inline const DateTime now = DateTime::FromLocal(2024, 3, 5, 14, 7, 9);
};

TEST_F(HeartStockTest, TheProgressTableGivesThePeriod) {
  const HeartStock::RefillTable table = HeartStock::ParseRefillTimes("50-1,100-3,200-5,300-10,1000-15");
  ASSERT_EQ(table.levels, (std::vector<int32_t>{50, 100, 200, 300, 1000}));
  struct Case {
    int unlocked;
    float minutes;
  };
  // The lookup takes the unlocked count less one, and a table level includes itself. 51 unlocked
  // looks up 50 and gets 1 minute; 52 looks up 51 and gets 3. Past the last level, 1000, the third
  // argument, 20, applies.
  for (const Case c : {Case{1, 1}, Case{51, 1}, Case{52, 3}, Case{101, 3}, Case{102, 5}, Case{150, 5}, Case{201, 5},
                       Case{202, 10}, Case{301, 10}, Case{302, 15}, Case{1001, 15}, Case{1002, 20}, Case{5000, 20}})
    EXPECT_EQ(HeartStock::RefillTimeFor(table, c.unlocked - 1, 20), c.minutes) << c.unlocked << " unlocked";
}

TEST_F(HeartStockTest, AnItemThatDoesNotReadIsSkipped) {
  const HeartStock::RefillTable table = HeartStock::ParseRefillTimes("50-1,oops,100-x,-,200-5");
  // Levels and rates are parallel lists, so a bad item must be dropped from both. "100-x" has a
  // readable level but leaves no 100 behind.
  EXPECT_EQ(table.levels, (std::vector<int32_t>{50, 200}));
  EXPECT_EQ(table.refillRates, (std::vector<float>{1, 5}));
}

// Five-minute periods throughout.
TEST_F(HeartStockTest, LoadingCountsWholePeriodsOnTheWallClock) {
  struct Case {
    const char* what;
    std::optional<int> heart;
    std::optional<std::string> stamp;
    int hearts;
    std::optional<std::string> storedStamp;
    int64_t span;
  };
  // Twelve minutes hold two whole periods: 2 hearts become 4, the stamp advances ten minutes to
  // two minutes ago, and three remain to wait. A negative count is raised to 0 before crediting,
  // so -3 with one period gives 1. A stamp that is ahead of the clock or cannot be read credits
  // nothing and restarts the period at now.
  const Case cases[] = {
      {"a new player", std::nullopt, std::nullopt, 5, std::nullopt, 0},
      {"two periods of twelve minutes", 2, At(-12 * kMinute), 4, At(-2 * kMinute), 3 * kMinute},
      {"within the first period", 3, At(-5 * kMinute + 1), 3, At(-5 * kMinute + 1), 1},
      {"a long absence fills but no further", 1, At(-kTenYears), 5, At(-(kTenYears % (5 * kMinute))), 0},
      {"a stored count below zero", -3, At(-7 * kMinute), 1, At(-2 * kMinute), 3 * kMinute},
      {"a clock moved back ten years", 2, At(kTenYears), 2, At(0), 5 * kMinute},
      {"a stamp one second ahead", 4, At(1), 4, At(0), 5 * kMinute},
      {"a stamp that is not a date", 2, std::string("yesterday-ish"), 2, At(0), 5 * kMinute},
      {"an empty stamp", 2, std::string(""), 2, At(0), 5 * kMinute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock(c.heart, c.stamp);
    const HeartStock::Loaded loaded = HeartStock::Load(now, 5);
    EXPECT_EQ(loaded.heart, c.hearts);
    EXPECT_EQ(Stamp(), c.storedStamp);
    // With a full stock there is no wait to check, so the span given in those rows is not
    // compared.
    if (loaded.heart < HeartStock::kMaxHeart) {
      EXPECT_EQ(loaded.spanSeconds, c.span);
      EXPECT_GT(loaded.spanSeconds, 0);
      EXPECT_LE(loaded.spanSeconds, 5 * kMinute) << "never a wait longer than one period";
    }
    if (loaded.periods > 0) {
      // The fallback of -1 matches no expected count, so a missing key fails instead of passing by
      // chance.
      EXPECT_EQ(store->GetInt("Heart", -1), c.hearts);
    }
  }
}

TEST_F(HeartStockTest, AStampThatDoesNotReadIsLogged) {
  Stock(2, "2024-13-45T99:00:00");
  // The capture has to be in place before Load, which is where the warning is logged.
  storagetest::TraceCapture trace;
  HeartStock::Load(now, 5);
  bool logged = false;
  for (const auto& line : trace.Lines("log"))
    logged = logged || (line["level"] == "warning" && line["msg"].get<std::string>().find("2024-13-45") != std::string::npos);
  EXPECT_TRUE(logged);
  EXPECT_EQ(Stamp(), At(0)) << "rewritten";
}

TEST_F(HeartStockTest, AClockMovedBackTenYearsAndForwardAgainNeverTakesHeartsAway) {
  Stock(2, At(-3 * kMinute));
  // Seen from ten years earlier, the stamp lies in the future. The count stays at 2 and a full
  // period starts from that earlier moment.
  const HeartStock::Loaded back = HeartStock::Load(now.AddSeconds(-kTenYears), 5);
  EXPECT_EQ(back.heart, 2);
  EXPECT_EQ(back.spanSeconds, 5 * kMinute);
  EXPECT_EQ(Stamp(), At(-kTenYears)) << "re-anchored where the clock stands";

  // The stamp is now ten years old, which makes 1051776 periods; the cap limits the result to 5.
  const HeartStock::Loaded forward = HeartStock::Load(now, 5);
  EXPECT_EQ(forward.heart, 5) << "ten years of periods, capped";
  EXPECT_EQ(store->GetInt("Heart", -1), 5);
}

TEST_F(HeartStockTest, SpendingAndAddingAtTheEdges) {
  const std::string running = At(-2 * kMinute);
  struct Case {
    const char* what;
    int current;
    std::optional<std::string> stamp;
    // Held in 64 bits. Zero selects Use below, so a gift of zero cannot be written as a row.
    int64_t add;  // 0: spend one
    bool periodRunning;
    int hearts;
    std::optional<std::string> storedStamp;
  };
  // The stamp exists while a refill is under way. Leaving full starts it, reaching full deletes
  // it, and changes in between keep the old text, so spending again does not lengthen the wait.
  // Adding INT_MAX to 4 exceeds 32 bits and must still end at 5.
  const Case cases[] = {
      {"the first spent from full starts the period", 5, std::nullopt, 0, false, 4, At(0)},
      {"a second spent leaves it running", 4, running, 0, true, 3, running},
      {"the last one", 1, running, 0, true, 0, running},
      {"one added while a period runs keeps it", 2, running, 1, true, 3, running},
      {"one added with no period starts one", 2, std::nullopt, 1, false, 3, At(0)},
      {"filling up deletes the stamp", 4, running, 1, true, 5, std::nullopt},
      {"a huge gift is capped", 4, running, INT_MAX, true, 5, std::nullopt},
      {"a gift on a full stock", 5, std::nullopt, 1, false, 5, std::nullopt},
      {"taking more than there is stops at zero", 2, running, -10, true, 0, running},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock(c.current, c.stamp);
    // Use gets no flag for a running period. Its rows show the stamp set when spending from 5 and
    // left alone from 4 or 1, whereas Add is told through periodRunning.
    const int32_t next =
        c.add == 0 ? HeartStock::Use(c.current, now) : HeartStock::Add(c.current, c.add, c.periodRunning, now);
    EXPECT_EQ(next, c.hearts);
    EXPECT_EQ(store->GetInt("Heart", -1), c.hearts);
    EXPECT_EQ(Stamp(), c.storedStamp);
  }
}

}  // namespace
