// Hearts through the real executable: a lost level costs one, and moving the device clock refills
// by whole periods without ever going below zero, above five, or waiting longer than one period.
#include "engine/core/DateTime.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using engine::DateTime;
using testsupport::Played;
using testsupport::TempDir;

Played Play(const TempDir& d, const std::string& script, std::vector<std::string> extra) {
  extra.insert(extra.begin(), {"--dump-prefs", "--clock", "2024-03-05T12:00:00"});
  return testsupport::PlayGame(d, script, extra);
}

void Seed(const TempDir& d, int heart, const std::string& stamp) {
  testsupport::SeedPrefs(d, {{"Heart", heart}, {"LastDieTime", stamp}});
}

// Every stored heart count and stamp, in order.
std::vector<int> Hearts(const Played& p) {
  std::vector<int> out;
  for (const auto& line : p.trace)
    if (line["ev"] == "pref_set" && line["key"] == "Heart") out.push_back(line["value"].get<int>());
  return out;
}
std::vector<std::string> Stamps(const Played& p) {
  std::vector<std::string> out;
  for (const auto& line : p.trace)
    if (line["ev"] == "pref_set" && line["key"] == "LastDieTime") out.push_back(line["value"].get<std::string>());
  return out;
}

class HeartsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The same zone as the game the test starts (it inherits the environment).
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(HeartsTest, ALostLevelSpendsOneHeartAndStartsItsPeriod) {
  TempDir d;
  const std::string lose = testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/Level 1.lose.jsonl");
  const Played p = Play(d, lose, {"--level", "Mode0:1"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(Hearts(p), std::vector<int>{4});
  EXPECT_EQ(p.prefs.value("Heart", -1), 4);
  const auto stamp = DateTime::ParseLocalText(p.prefs.value("LastDieTime", ""));
  ASSERT_TRUE(stamp) << p.prefs.dump();
  EXPECT_GE(*stamp, *DateTime::ParseLocalText("2024-03-05T12:00:00"));
  EXPECT_LE(*stamp, *DateTime::ParseLocalText("2024-03-05T12:01:00"));
}

TEST_F(HeartsTest, MovedClocksRefillByWholePeriodsWithinTheLimits) {
  TempDir d;
  // One-minute periods for a new player: two and a half periods ago.
  Seed(d, 1, "2024-03-05T11:57:30");
  const Played p = Play(d, R"({"at": 1, "clock": "-3650d"}
{"at": 1.5, "app": "pause"}
{"at": 2, "app": "resume"}
{"at": 3, "clock": "+3650d"}
{"at": 3.5, "app": "unfocus"}
{"at": 4, "app": "focus"}
{"at": 5, "quit": true}
)", {"--level", "Mode0:1"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const std::vector<int> hearts = Hearts(p);
  ASSERT_FALSE(hearts.empty());
  EXPECT_EQ(hearts.front(), 3) << "two whole periods at start";
  EXPECT_EQ(hearts.back(), 5) << "ten years forward fill the stock";
  for (int h : hearts) {
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 5);
  }
  const std::vector<std::string> stamps = Stamps(p);
  ASSERT_GE(stamps.size(), 2u);
  EXPECT_EQ(stamps.front(), "2024-03-05T11:59:30") << "moved on by the two periods only";
  // The clock went back ten years: the period restarts where the clock now stands, so the wait is
  // one period, not ten years.
  const auto back = DateTime::ParseLocalText(stamps[1]);
  ASSERT_TRUE(back);
  const DateTime tenYearsBack = DateTime::ParseLocalText("2024-03-05T12:00:00")->AddSeconds(-3650LL * 86400);
  EXPECT_GE(*back, tenYearsBack);
  EXPECT_LE(*back, tenYearsBack.AddSeconds(5));
  EXPECT_EQ(p.prefs.value("Heart", -1), 5);
}

TEST_F(HeartsTest, AStampThatDoesNotReadCountsFromNowAndIsRewritten) {
  TempDir d;
  Seed(d, 2, "not a time");
  const Played p = Play(d, R"({"at": 1, "clock": "+90s"}
{"at": 1.5, "app": "pause"}
{"at": 2, "quit": true}
)", {"--level", "Mode0:1"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const std::vector<std::string> stamps = Stamps(p);
  ASSERT_GE(stamps.size(), 1u);
  EXPECT_EQ(stamps.front(), "2024-03-05T12:00:00");
  EXPECT_EQ(Hearts(p), std::vector<int>{3}) << "one whole period after the rewrite";
  bool logged = false;
  for (const auto& line : p.trace)
    logged = logged || (line["ev"] == "log" && line["msg"].get<std::string>().find("not a time") != std::string::npos);
  EXPECT_TRUE(logged);
}

}  // namespace
