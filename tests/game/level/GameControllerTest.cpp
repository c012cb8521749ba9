/*
 * Drives the play controller through whole rounds: set-up, an outcome, then the next level, a skip
 * or a replay. Progress is read back through PrefInfo from the fixture's in-memory store, and
 * calls to the result, ad and review screens are read from the call log with their times. A round
 * takes one outcome; a second one for the same round changes nothing.
 */
#include "engine/core/Trace.h"
#include "game/data/PrefInfo.h"
#include "tests/game/level/LevelFixtures.h"

#include <set>

using game::GameMode;
using game::PrefInfo;
using leveltest::LevelTest;

namespace {

TEST_F(LevelTest, AFirstFinishStoresTheUnlockStarsStringsAndIQ) {
  // Level 10 is the newest unlocked one, so its finish opens 11.
  PrefInfo::SetTotalUnlockedLevel(10, GameMode::Mode0);
  PrefInfo::SetIQ(90);
  gc->SetUp(10, GameMode::Mode0, false, true, false);
  gc->FinishLevel();
  EXPECT_EQ(gc->currentEarnedCoin, 30);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 11);
  // The first digit is not the star count: a skipped level also stores 31 but has no stars.
  EXPECT_EQ(PrefInfo::GetLevelStats(10, GameMode::Mode0), "31");
  EXPECT_EQ(PrefInfo::GetLevelStats(11, GameMode::Mode0), "01");
  EXPECT_EQ(PrefInfo::GetLevelStar(10, GameMode::Mode0), 3);
  EXPECT_GE(PrefInfo::GetIQ(), 90.35f - 1e-4f);
  EXPECT_LE(PrefInfo::GetIQ(), 90.45f + 1e-4f);

  gc->FinishLevel();  // a second outcome is ignored
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 11);
}

TEST_F(LevelTest, ReplaysPayTwoCoinsOrTheMissingStars) {
  struct Case {
    int storedBest;
    int coins;
  };
  // Three stars already stored leave only the flat 2 coins; one star leaves two missing, and 2 x
  // 10 = 20.
  for (const Case c : {Case{3, 2}, Case{1, 20}}) {
    store->DeleteAll();
    PrefInfo::SetLevelStats(5, GameMode::Mode0, 3, 1);
    store->SetInt("Star5_Mode0", c.storedBest);
    PrefInfo::SetIQ(100);
    gc->SetUp(5, GameMode::Mode0, false, true, false);
    gc->FinishLevel();
    EXPECT_EQ(gc->currentEarnedCoin, c.coins);
    EXPECT_EQ(PrefInfo::GetLevelStar(5, GameMode::Mode0), 3);
    EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), 100) << "a replay adds no IQ";
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1) << "nor unlocks anything";
    EXPECT_EQ(PrefInfo::GetLevelStats(5, GameMode::Mode0), "31");
  }
}

TEST_F(LevelTest, AWinRunsItsTimeline) {
  gc->SetUp(5, GameMode::Mode0, false, true, false);
  double t0 = e.time();
  gc->FinishLevel();
  // Two seconds outlast the last call at 1.2 s; the 0.02 tolerance is just over one frame of 1/60
  // s.
  Seconds(2);
  EXPECT_NEAR(log->TimeOf("PlayFireWork") - t0, 0.5, 0.02);
  EXPECT_NEAR(log->TimeOf("ShowResult 5 30") - t0, 0.5, 0.02) << "result hand-over with the level and its coins";
  EXPECT_NEAR(log->TimeOf("ShowInterstitialAd") - t0, 1.2, 0.02);
}

TEST_F(LevelTest, TheRatingLevelAsksForAReviewThenPlaysTheNextLevel) {
  gc->SetUp(5, GameMode::Mode0, false, true, false);
  gc->NextLevel();
  Frames(1);
  EXPECT_GE(log->TimeOf("ShowReview"), 0);
  EXPECT_EQ(gc->currentLevel, 6);

  store->SetInt("Rate", 1);
  gc->NextLevel();  // level 6 -> no prompt; level 7 has no file: back home with a message
  EXPECT_EQ(gc->currentLevel, 7);
  EXPECT_FALSE(gc->isPlaying);
}

TEST_F(LevelTest, TheRandomPoolVisitsEveryLevelOnceBeforeReshuffling) {
  std::set<int> seen;
  std::vector<int> order;
  // The fixture gives mode 0 a total of 275 levels, and 275 - 2 = 273, so this many draws use the
  // pool up exactly.
  for (int i = 0; i < 273; ++i) {
    int n = gc->RandomLevelIndex();
    order.push_back(n);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 273u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 273) << "the two highest levels are never drawn";
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
  EXPECT_TRUE(gc->randomListLevel.empty());
  gc->RandomLevelIndex();
  EXPECT_EQ(gc->randomListLevel.size(), 272u) << "the 274th draw starts a new shuffle";

  // With two levels, 2 - 2 leaves none to draw. The pool has to be cleared as well, since it still
  // holds 272 entries from the shuffle above.
  lm->totalLevels[0] = 2;
  gc->randomListLevel.clear();
  EXPECT_EQ(gc->RandomLevelIndex(), 1) << "an empty pool plays level 1";
}

TEST_F(LevelTest, QuickSkipActsOnlyOnAnOutcomeAndUnlocksANeverFinishedLevel) {
  PrefInfo::SetTotalUnlockedLevel(5, GameMode::Mode0);
  gc->SetUp(5, GameMode::Mode0, false, true, false);
  gc->QuickSkip();
  EXPECT_EQ(gc->currentLevel, 5) << "no outcome yet: nothing is skipped";
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 5);

  store->SetInt("Rate", 1);
  // A loss counts as an outcome, so the skip now acts: it opens level 6 and moves on to it, with
  // isLevelDone cleared for the new round.
  gc->GameOver();
  gc->QuickSkip();
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 6);
  EXPECT_EQ(PrefInfo::GetLevelStats(5, GameMode::Mode0), "31");
  EXPECT_EQ(PrefInfo::GetLevelStar(5, GameMode::Mode0), 0) << "a skip earns no stars";
  EXPECT_EQ(gc->currentLevel, 6);
  EXPECT_FALSE(gc->isLevelDone);
}

TEST_F(LevelTest, SetUpAndOutcomesAreTraced) {
  ASSERT_TRUE(engine::Trace::Open(dir.File("t.jsonl")));
  gc->SetUp(5, GameMode::Mode0, false, true, false);
  gc->GameOver();
  gc->FinishLevel();
  engine::Trace::Close();
  std::vector<nlohmann::json> events;
  for (const auto& l : testsupport::ReadJsonLines(dir.File("t.jsonl")))
    if (l["ev"] == "level_setup" || l["ev"] == "level_outcome") events.push_back(l);
  // One set-up and one outcome: the finish after the loss leaves no third event.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["mode"], "Mode0");
  EXPECT_EQ(events[0]["level"], 5);
  EXPECT_EQ(events[1]["result"], "lose");
}

}  // namespace
