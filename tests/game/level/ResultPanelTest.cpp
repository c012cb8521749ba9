// The win and lose panels of the shipped main scene over the shipped first level: what they show,
// and that every way out is taken once.
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/level/GameController.h"
#include "game/level/ResultPanel.h"
#include "game/level/ResultPanelFail.h"
#include "game/localization/Localization.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using game::ResultPanel;
using game::ResultPanelFail;

// Digits are dropped, not rounded: 97.456 shows 97.45. Whole values show no decimals, 97.5 keeps
// its single one, and -0.004, with nothing left after the cut, shows 0 without a minus sign. NaN
// shows 0 too.
TEST(ResultPanelText, TheIQShowsItsStoredTextCutToTwoDecimals) {
  const struct {
    float value;
    const char* shown;
  } cases[] = {
      {97.45f, "97.45"},  // 97.4499969 as a float: cutting the float itself would give 97.44
      {97.456f, "97.45"}, {97.4599f, "97.45"}, {80.4123f, "80.41"}, {97.5f, "97.5"},
      {97.05f, "97.05"},  {100.0f, "100"},       {85.0f, "85"},       {99.999f, "99.99"},
      {0.0f, "0"},        {-0.004f, "0"},        {-1.25f, "-1.25"},   {1234567.9f, "1234567.9"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultPanel::IQText(c.value), c.shown) << c.value;
  // Widened to double and multiplied by 100, the float is about 9744.9997, which truncates to 9744
  // and so to 97.44.
  EXPECT_DOUBLE_EQ(std::trunc(double{97.45f} * 100) / 100, 97.44) << "why the text is cut, not the number";
}

// The result is the smaller of the two numbers, never below 0. The -1 row matters because pictures
// is unsigned: compared directly, -1 would become a huge number and all 3 stars would show.
TEST(ResultPanelText, StarsArePoppedOnlyWhereThereArePictures) {
  const struct {
    int wanted;
    size_t pictures;
    int shown;
  } cases[] = {{3, 3, 3}, {3, 2, 2}, {2, 3, 2}, {3, 0, 0}, {-1, 3, 0}};
  for (const auto& c : cases) EXPECT_EQ(ResultPanel::StarsToShow(c.wanted, c.pictures), c.shown) << c.wanted;
}

// The number is padded to at least three digits, so 7 becomes 007 and 123 stays as it is. A
// pattern without {0} gets the number appended after a space.
TEST(ResultPanelText, TheLevelNumberGoesWhereTheLanguagePutsIt) {
  const struct {
    const char* pattern;
    int level;
    const char* shown;
  } cases[] = {{"Level {0}", 7, "Level 007"},      {"Level {0}", 45, "Level 045"}, {"Level {0}", 123, "Level 123"},
               {"第{0}关", 7, "第007关"},            {"{0}. Level", 7, "007. Level"}, {"Level", 7, "Level 007"}};
  for (const auto& c : cases)
    EXPECT_EQ(ResultPanelFail::LevelLine(c.pattern, ResultPanelFail::Padded(c.level)), c.shown) << c.pattern;
}

// Runs the real main scene on an in-memory store with level 1 of Mode0 started, so each test
// begins from the same state. The raw pointers refer to objects found once in SetUp, and the tests
// use them only while that scene stays loaded.
class ResultFlow : public ::testing::Test {
 protected:
  // The store and an empty instance registry are in place before the scene loads, and one frame
  // runs before the instances are looked up. A failed ASSERT here skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = testsupport::AssetsDir();
    ASSERT_TRUE(game::Localization::Start(e.assetsDir));
    e.SetBuildScenes({"scenes/Main.json"});
    std::string error;
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
    Frames(1);
    gc = game::GameController::Instance();
    win = ResultPanel::Instance();
    lose = ResultPanelFail::Instance();
    ASSERT_TRUE(gc && win && lose);
    hearts = game::HeartManager::Instance();
    heartPanel = game::HeartPanel::Instance();
    ASSERT_TRUE(hearts && heartPanel);
    gc->SetUp(1, game::GameMode::Mode0, false, false, false);
    ASSERT_TRUE(gc->isPlaying);
  }
  void TearDown() override {
    game::Localization::Shutdown();
    engine::Instances::Clear();
    // The global pointer is cleared while the store still exists; left set, it would dangle once
    // the fixture is destroyed.
    engine::SetPrefs(nullptr);
  }
  void Frames(int n) {
    // A fixed step of 1/60 s lets frame counts be read as game time: 60 frames are one second.
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  bool Open(const game::Panel* p) const { return p->gameObject()->activeSelf(); }
  // The path is relative to Canvas/Panels and must name an object that carries a Text, since
  // neither lookup is checked.
  std::string Label(const char* path) const {
    return e.activeScene()->Find(std::string("Canvas/Panels/") + path)->GetComponent<engine::Text>()->text;
  }
  int StarsShown() const {
    int n = 0;
    for (const auto& s : win->listStarUI) n += s.Get()->activeSelf() ? 1 : 0;
    return n;
  }
  // What the level does on a win, then what the HUD does after its hand-over.
  void Win() {
    gc->levelManager.Get()->selectedLevelMap.Get()->Finish();
    // The earned coins are read only after these 40 frames, about 0.67 s, so the panel gets the
    // amount as it stands after the hand-over.
    Frames(40);
    win->SetUp(gc->currentLevel, gc->currentEarnedCoin);
  }

  // Declared before the engine, so it is destroyed after it.
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  game::GameController* gc = nullptr;
  ResultPanel* win = nullptr;
  ResultPanelFail* lose = nullptr;
  game::HeartManager* hearts = nullptr;
  game::HeartPanel* heartPanel = nullptr;
};

TEST_F(ResultFlow, AWinCountsTheIQUpPopsThreeStarsAndShowsTheLevelsSentence) {
  Win();
  ASSERT_TRUE(Open(win));
  EXPECT_FALSE(gc->canTap);
  Frames(20);
  const std::string midway = Label("ResultPanel/Frame/IQBadge/IQ");
  // Built from the stored IQ with the panel's own formatter, so the count has to end exactly on
  // the saved value.
  const std::string final = "IQ: " + ResultPanel::IQText(game::PrefInfo::GetIQ());
  EXPECT_NE(midway, final) << "still counting after a third of a second";
  // Two seconds in all since the panel was set up, by which time the count must have ended and all
  // three stars must show.
  Frames(100);
  EXPECT_EQ(Label("ResultPanel/Frame/IQBadge/IQ"), final);
  EXPECT_EQ(StarsShown(), 3);
  EXPECT_EQ(Label("ResultPanel/Frame/WinText"), "Smooth! Nothing can stop you.");
  EXPECT_TRUE(win->bonusHintBtn.Get()->activeSelf());
  EXPECT_FALSE(win->challengeModeBtn.Get()->activeSelf()) << "level 1 opens no challenge";
  EXPECT_FALSE(win->normalModeBtn.Get()->activeSelf());
}

TEST_F(ResultFlow, EveryWayOutOfTheWinPanelPaysTheWinOnceAndRunsOnlyTheFirstChoice) {
  // Plain functions, not member pointers: g++'s sanitizer misreads a pointer to a virtual member
  // (OnBack) as a misaligned object.
  using Way = void (*)(ResultPanel*);
  const Way next = [](ResultPanel* p) { p->Next(); }, retry = [](ResultPanel* p) { p->Retry(); },
            toHome = [](ResultPanel* p) { p->ToHome(); }, onBack = [](ResultPanel* p) { p->OnBack(); },
            toShop = [](ResultPanel* p) { p->ToShop(); }, normal = [](ResultPanel* p) { p->PlayNormalMode(); },
            challenge = [](ResultPanel* p) { p->PlayChallengeMode(); };
  // A level of 0 means the way out starts no level. PlayChallengeMode has no row, as level 1 opens
  // no challenge; it is only among the later presses.
  const struct {
    const char* name;
    Way first;
    int level;  // set up after the panel has closed
  } ways[] = {{"Next", next, 2},     {"Retry", retry, 1},  {"ToHome", toHome, 0},
              {"OnBack", onBack, 0}, {"ToShop", toShop, 0}, {"PlayNormalMode", normal, 2}};
  // The fixture has already set level 1 up for the first round; later rounds must do it again
  // because the panel has left that level. The store is kept across rounds, so only the first win
  // counts as a first finish.
  bool firstRound = true;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    if (!firstRound) gc->SetUp(1, game::GameMode::Mode0, false, false, false);
    firstRound = false;
    const int coinsBefore = game::PrefInfo::GetCoin();
    Win();
    Frames(60);
    // Taken after the round's own SetUp, so the difference counts only levels started by leaving
    // the panel. A second press that got through would make it 2, or 1 where 0 is expected.
    const int setUps = gc->playCount;
    way.first(win);
    // Pressed again and by every other way while the closing clip runs.
    for (Way other : {next, retry, toHome, onBack, toShop, normal, challenge}) other(win);
    win->SkipEndGame();  // as the new-challenge panel would
    Frames(30);
    EXPECT_FALSE(Open(win));
    EXPECT_EQ(gc->playCount - setUps, way.level ? 1 : 0);
    if (way.level) {
      EXPECT_EQ(gc->currentLevel, way.level);
    }
    // The first finish pays 30; a replay of a three-star level pays 2.
    EXPECT_EQ(game::PrefInfo::GetCoin() - coinsBefore, &way == &ways[0] ? 30 : 2);
    // The sum is used up once paid, so nothing remains for a later exit to pay again.
    EXPECT_EQ(gc->currentEarnedCoin, 0);
  }
}

TEST_F(ResultFlow, TheLosePanelNumbersTheLevelAndRetriesOnlyWithAHeart) {
  gc->GameOver();
  lose->SetUp(gc->currentLevel);
  EXPECT_EQ(Label("ResultPanelFail/Frame/Level"), "Level 001");
  EXPECT_FALSE(e.activeScene()->Find("Canvas/Panels/ResultPanelFail/Frame/Mode")->activeSelf());

  hearts->currentHeart = 0;
  Frames(65);
  const int setUps = gc->playCount;
  // The press is only queued here; the next frame delivers it.
  e.input().QueueBack();
  Frames(1);
  EXPECT_TRUE(Open(lose)) << "back with no heart does nothing";
  EXPECT_FALSE(Open(heartPanel));
  // Unlike back, Retry with no heart opens the heart panel, and the lose panel stays open behind
  // it.
  lose->Retry();
  EXPECT_TRUE(Open(lose));
  EXPECT_TRUE(Open(heartPanel));
  EXPECT_TRUE(lose->canClick) << "the panel stays usable behind the heart panel";

  hearts->currentHeart = 1;
  // With a heart, the first Retry wins. The second would raise playCount by 2 and ToHome would
  // compete with the restart, so one set-up and a running level 1 show that both were ignored.
  lose->Retry();
  lose->Retry();
  lose->ToHome();
  Frames(30);
  EXPECT_FALSE(Open(lose));
  EXPECT_EQ(gc->playCount - setUps, 1);
  EXPECT_TRUE(gc->isPlaying);
  EXPECT_EQ(gc->currentLevel, 1);
}

TEST_F(ResultFlow, AnAdHeartAndARetryWithinItsDelaySetTheLevelUpOnce) {
  gc->GameOver();
  lose->SetUp(gc->currentLevel);
  hearts->currentHeart = 0;
  const int setUps = gc->playCount;
  lose->OnHeartAd(true);  // the ad's heart reaches the real heart manager
  Frames(12);                           // 0.2 s: the retry is still waiting
  // Both presses fall inside the wait that the ad began. The 60 frames after them outlast it, so a
  // delayed retry running besides the pressed one would show as a count of 2.
  lose->Retry();
  lose->OnBuyHeart();
  Frames(60);
  EXPECT_FALSE(Open(lose));
  EXPECT_EQ(gc->playCount - setUps, 1);
}

TEST_F(ResultFlow, AChallengeLossNamesTheModeAndTheLevelBothWays) {
  // Mode and level are set directly on the controller, without loading a challenge level.
  // lose->SetUp is given only the number, so the mode has to come from the controller.
  gc->currentMode = game::GameMode::Mode2;
  gc->currentLevel = 5;
  lose->SetUp(5);
  EXPECT_EQ(Label("ResultPanelFail/Frame/Level"), "Level 005");
  EXPECT_EQ(Label("ResultPanelFail/Frame/ChallengeLevel"), "Level 5");
  EXPECT_EQ(Label("ResultPanelFail/Frame/Mode"), "ZUD UDUZEZ");
  EXPECT_TRUE(lose->normalModeBtn.Get()->activeSelf());
}

TEST_F(ResultFlow, ANewChallengeIsOfferedOnlyAfterTheMainLevelThatOpensIt) {
  // Level 46 shows that the offer belongs to level 45 itself and not to every level from there on;
  // the Mode1 row shows that side modes make no offer.
  const struct {
    game::GameMode mode;
    int level;
    bool offered;
  } cases[] = {{game::GameMode::Mode0, 45, true}, {game::GameMode::Mode0, 46, false}, {game::GameMode::Mode1, 15, false}};
  for (const auto& c : cases) {
    gc->currentMode = c.mode;
    gc->currentLevel = c.level;
    win->SetUp(c.level, 0);
    EXPECT_EQ(win->challengeModeBtn.Get()->activeSelf(), c.offered) << c.level;
    // Closes the panel so that the next row's SetUp starts from a closed one.
    win->Deactive();
  }
}

}  // namespace
