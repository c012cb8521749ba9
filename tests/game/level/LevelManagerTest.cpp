/*
 * Checks which level file is chosen, how a level is loaded, reused or replaced, and how its
 * tutorial, hints and endings behave. The manager holds one level at a time: asking for the same
 * level and mode again makes a new playfield from a hidden master, while another level replaces
 * the whole object. A win or loss can take some frames to reach the play controller, so tests that
 * play one step the engine before looking at the result.
 */
#include "game/data/PrefInfo.h"
#include "tests/game/level/LevelFixtures.h"

using game::GameMode;
using game::LevelManager;
using leveltest::LevelJson;
using leveltest::LevelTest;

namespace {

TEST_F(LevelTest, ResourcePathTakesTheFirstRemoteFlagThatIsSet) {
  struct Case {
    std::vector<const char*> flags;
    int level, mode;
    const char* expected;
  };
  // Plain level_remote gives way to 3 and to 4, whichever flag is stored first, and the chosen
  // suffix applies to mode 2 as well.
  const Case cases[] = {
      {{}, 12, 0, "levels/Mode0/Level 12.json"},
      {{"level_remote2"}, 12, 0, "levels/Mode0Remote2/Level 12.json"},
      {{"level_remote3", "level_remote"}, 5, 0, "levels/Mode0Remote3/Level 5.json"},
      {{"level_remote", "level_remote4"}, 5, 2, "levels/Mode2Remote4/Level 5.json"},
      {{}, 3, 1, "levels/Mode1/Level 3.json"},
  };
  for (const Case& c : cases) {
    store->DeleteAll();
    for (const char* f : c.flags) store->SetInt(f, 1);
    EXPECT_EQ(LevelManager::ResourcePath(c.level, c.mode), c.expected);
  }
}

TEST_F(LevelTest, ASecondSetUpOfThePairMakesAFreshPlayfieldWithoutReloading) {
  ASSERT_TRUE(lm->SetUp(5, 0));
  game::LevelMap* map = lm->selectedLevelMap.Get();
  EXPECT_EQ(map->gameObject()->name, "Level 5");
  EXPECT_EQ(Content()->name, "map0");
  engine::GameObject* first = Content();
  Content()->transform().Find("Dynamic/Loot")->transform().localPosition = {9, 9, 0};  // the player moved it

  // Rewriting the file shows that the second set-up does not read it again.
  WriteLevel("Mode0", 5, "not json");
  ASSERT_TRUE(lm->SetUp(5, 0));
  EXPECT_EQ(lm->selectedLevelMap.Get(), map);
  EXPECT_EQ(Content()->name, "map1");
  EXPECT_EQ(Content()->transform().Find("Dynamic/Loot")->transform().localPosition, (engine::Vec3{1, 2, 0}));
  // The old playfield goes away during the next frame, so the handle is taken before it and tested
  // after it.
  engine::Handle<engine::GameObject> old(first);
  Frames(1);
  EXPECT_FALSE(old) << "the old playfield is gone";
  EXPECT_FALSE(lm->selectedLevelMap->tempMap->activeSelf()) << "the master stays hidden";
}

TEST_F(LevelTest, SwitchingLevelsDestroysTheOldLevel) {
  ASSERT_TRUE(lm->SetUp(5, 0));
  engine::Handle<engine::GameObject> five(lm->selectedLevelMap->gameObject());
  ASSERT_TRUE(lm->SetUp(6, 0));
  Frames(1);
  EXPECT_FALSE(five);
  EXPECT_EQ(lm->currentLevel, 6);
  EXPECT_EQ(lm->selectedLevelMap->finishStr, "level 6");
}

TEST_F(LevelTest, ARemoteFolderWithoutTheLevelFallsBackAndAMissingLevelKeepsNothing) {
  store->SetInt("level_remote2", 1);
  // Only level 5 is put in the remote folder, so the fallback has to work level by level, not for
  // the folder as a whole.
  WriteLevel("Mode0Remote2", 5, LevelJson("remote 5"));
  ASSERT_TRUE(lm->SetUp(5, 0));
  EXPECT_EQ(lm->selectedLevelMap->finishStr, "remote 5");
  ASSERT_TRUE(lm->SetUp(6, 0)) << "no remote copy of level 6: the shipped one plays";
  EXPECT_EQ(lm->selectedLevelMap->finishStr, "level 6");

  // Level 99 is in neither folder. Level 0 and mode -1 then stand for nothing loaded, and level 6
  // is no longer selected.
  EXPECT_FALSE(lm->SetUp(99, 0));
  EXPECT_FALSE(lm->selectedLevelMap);
  EXPECT_EQ(lm->currentLevel, 0);
  EXPECT_EQ(lm->currentMode, -1);
}

TEST_F(LevelTest, TheTutorialShowsOnlyOnTheNewestUnlockedLevel) {
  // With 12 unlocked, level 12 is the newest and shows its tutorial; with 13 it has been passed.
  for (int unlocked : {12, 13}) {
    game::PrefInfo::SetTotalUnlockedLevel(unlocked, GameMode::Mode0);
    gc->currentLevel = 12;
    lm->SetUp(11, 0);  // make the next set-up a fresh load
    ASSERT_TRUE(lm->SetUp(12, 0));
    auto* map = static_cast<game::BrainQuizLevelMap*>(lm->selectedLevelMap.Get());
    EXPECT_EQ(map->tut()->activeSelf(), unlocked == 12) << unlocked << " unlocked";
  }
}

TEST(HintDots, EveryPointFourUnitsAcrossCornersPlusOnePastTheEnd) {
  auto dots = game::HintSetUp::DotPositions({{0, 0, 0}, {1, 0, 0}});
  ASSERT_EQ(dots.size(), 3u);
  EXPECT_NEAR(dots[0].x, 0.4f, 1e-5);
  EXPECT_NEAR(dots[1].x, 0.8f, 1e-5);
  EXPECT_NEAR(dots[2].x, 1.2f, 1e-5);

  // This path is 1.2 long, so the third dot, at 3 x 0.4, lands on its end and no fourth follows.
  // On the path of length 1 the third dot was the one that went past.
  auto bent = game::HintSetUp::DotPositions({{0, 0, 0}, {0.6f, 0, 0}, {0.6f, 0.6f, 0}});
  ASSERT_EQ(bent.size(), 3u);
  EXPECT_NEAR(bent[0].x, 0.4f, 1e-5);
  EXPECT_NEAR(bent[1].x, 0.6f, 1e-5);  // 0.2 carried round the corner
  EXPECT_NEAR(bent[1].y, 0.2f, 1e-5);
  EXPECT_NEAR(bent[2].y, 0.6f, 1e-5);
  EXPECT_TRUE(game::HintSetUp::DotPositions({{0, 0, 0}}).empty());
}

TEST_F(LevelTest, ThreeHintPressesRevealThreePathsAndStoreTheFlagOnTheLast) {
  std::string hints = R"({"name": "Hints", "components": [{"type": "Hints"}], "children": [
      {"name": "H1", "components": [{"type": "HintSetUp"}]},
      {"name": "H2", "components": [{"type": "HintSetUp"}]},
      {"name": "H3", "components": [{"type": "HintSetUp"}]}]})";
  WriteLevel("Mode0", 7, LevelJson("seven", hints, "BrainQuizLevelMap", R"(, "hintType": "ScenePath")"));
  gc->currentLevel = 7;
  ASSERT_TRUE(lm->SetUp(7, 0));
  Frames(1);
  game::Hints* h = e.FindObjectOfType<game::Hints>();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->hints.size(), 3u);
  // The fourth press finds no path left: the count stays at min(4, 3) = 3 and the stored flag
  // stays 1.
  for (int press = 1; press <= 4; ++press) {
    lm->selectedLevelMap->ShowHint();
    EXPECT_EQ(h->hintCount, std::min(press, 3));
    EXPECT_EQ(store->GetInt("HintMode07"), press >= 3 ? 1 : 0) << "after press " << press;
  }
}

TEST_F(LevelTest, AWinThenALossATenthOfASecondLaterFinishesAsWon) {
  gc->SetUp(5, GameMode::Mode0, false, true, false);
  auto* wl = Content()->GetComponentInChildren<game::WinLoseController>();
  wl->OnWin();
  Seconds(0.1);
  wl->OnLose();
  Seconds(1.5);
  EXPECT_TRUE(lm->selectedLevelMap->isFinished);
  // The trailing space matters: TimeOf matches by prefix, and without it a ShowResultFail entry
  // would match too. A time of -1 means the call was not made.
  EXPECT_GE(log->TimeOf("ShowResult "), 0) << "the win panel's sequence ran";
  EXPECT_LT(log->TimeOf("ShowResultFail"), 0);
}

TEST_F(LevelTest, SkippingALevelWithoutItsWinSequenceStillFinishesIt) {
  WriteLevel("Mode0", 8, R"({"objects": [{"name": "Level", "components": [{"type": "BrainQuizLevelMap"}],
    "children": [{"name": "Playfield", "children": [{"name": "Dynamic"}, {"name": "Static"}]}, {"name": "Tut"}]}]})");
  gc->SetUp(8, GameMode::Mode0, false, true, false);
  // This level has no win/lose controller to play a sequence, so the finish must arrive without a
  // frame in between.
  lm->selectedLevelMap->SkipFinish();
  EXPECT_TRUE(gc->isLevelDone);
}

TEST_F(LevelTest, AThiefPuzzleIsSetUpAfreshOnRetryAndCanEndAgain) {
  WriteLevel("Mode0", 9, LevelJson("puzzle", "", "ThiefPuzzle"));
  gc->SetUp(9, GameMode::Mode0, false, true, false);
  lm->selectedLevelMap->Lose();
  Seconds(1.2);
  EXPECT_TRUE(gc->isLevelDone);
  gc->Retry();
  // Retry clears isFinished and makes a new playfield, so the level can end a second time.
  EXPECT_FALSE(lm->selectedLevelMap->isFinished);
  EXPECT_EQ(Content()->name, "map1");
  lm->selectedLevelMap->SkipFinish();
  Seconds(0.1);
  EXPECT_TRUE(gc->isLevelDone) << "the skip runs the level's win sequence";
}

}  // namespace
