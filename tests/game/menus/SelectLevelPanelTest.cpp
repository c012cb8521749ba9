// Both level lists in the shipped main scene, opened the ways the game opens them, with touches fed
// through the same script player as a headless run.
#include "engine/anim/AnimationModule.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/input/Script.h"
#include "engine/render/DrawModule.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/UiDump.h"
#include "game/data/PrefInfo.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/level/GameController.h"
#include "game/localization/Localization.h"
#include "game/menus/LevelChallengePanel.h"
#include "game/menus/SelectLevelPanel.h"
#include "game/ui/MessagePanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game::GameMode;
using game::LevelChallengePanel;
using game::SelectLevelPanel;

// Tests act on the panels either directly through their methods or through script lines given to
// Play, let frames pass, and then read the page data, the labels and the list of open panels. The
// engine is rebuilt for each test; gc, panel and side are only borrowed pointers into its scene.
class SelectLevelPanelTest : public ::testing::Test {
 protected:
  // The store comes first, with the language set to English, because the tests compare English
  // label texts once Localization and the scene are up. The panels are looked up after the scene
  // has loaded and run one frame.
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    store->SetString("Language", "en");
    store->SetInt("FirstLang", 1);
    engine::Instances::Clear();
    engine::Audio::InitNull();
    e = std::make_unique<engine::Engine>();
    e->assetsDir = testsupport::AssetsDir();
    e->input().screenSize = {1080, 1920};
    engine::EnsureAnimationModule(*e);
    draw = std::make_unique<engine::DrawModule>(*e);
    ASSERT_TRUE(game::Localization::Start(e->assetsDir));
    e->SetBuildScenes({"scenes/Main.json"});
    std::string error;
    ASSERT_TRUE(e->LoadScene(0, &error)) << error;
    Frames(1);
    gc = game::GameController::Instance();
    ASSERT_NE(gc, nullptr);
    // A hundred main levels and forty of the first side mode, as the lists count them.
    gc->levelManager->totalLevels = {100, 40, 0, 0};
    panel = SelectLevelPanel::Instance();
    side = LevelChallengePanel::Instance();
    ASSERT_TRUE(panel && side);
  }
  // The draw module was built on the engine, so it has to go before it. The store is still alive
  // as a member here; only the global pointer to it is cleared.
  void TearDown() override {
    draw.reset();
    e.reset();
    game::Localization::Shutdown();
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
    engine::Audio::Shutdown();
  }
  // A script, when one is set, is fed the current time before the frame runs, so a touch due now
  // is seen by that frame. A failed assertion leaves only this helper, not the test that called
  // it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (script) {
        std::string error;
        ASSERT_TRUE(script->Feed(scriptTime, error)) << error;
      }
      e->Frame(1.0 / 60);
      scriptTime += 1.0 / 60;
    }
  }
  // Plays script lines (times from now) through the engine's input, then lets the slide settle.
  void Play(const std::string& lines, double seconds) {
    // One second is 60 frames. A drag starts at 0.1 s and lasts 0.25 s, so a run of 1.0 s leaves
    // about 0.65 s for the page to slide. Dropping the script at the end lets later calls of
    // Frames run without touches.
    script = std::make_unique<engine::ScriptPlayer>();
    std::string error;
    ASSERT_TRUE(script->Parse(lines, "test", error)) << error;
    scriptTime = 0;
    Frames(static_cast<int>(seconds * 60));
    script.reset();
  }
  // A level drag from the middle of the 1080 pixel width: dx -300 ends at x 240, dx 300 at x 840.
  // The newline is a separate literal because a raw string would keep the backslash and the n as
  // they are.
  static std::string Drag(double dx) {
    return R"({"at": 0.1, "drag": {"path": [[540, 900], [)" + std::to_string(540 + dx) +
           R"(, 900]], "seconds": 0.25, "screen": true}})" "\n";
  }
  // A missing object, an inactive one and one without a Text give the same marker, so a wrong path
  // shows up as a failed comparison instead of a null access.
  std::string Label(const std::string& path) {
    engine::GameObject* g = e->FindByPath(path);
    auto* t = g && g->activeInHierarchy() ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(not shown)";
  }
  // The chapter numbers of the loaded pages in list order: the page before, the one in view, the
  // one after.
  std::vector<int> Chaps() {
    std::vector<int> out;
    for (const auto& h : panel->listPages) out.push_back(h->chap);
    return out;
  }
  // Searches only the page in view, index 1. A button that is switched off counts as absent, which
  // is how the tests see that the last page hides its spare places.
  game::LevelBtn* Button(int level) {
    for (const auto& h : panel->listPages[1]->listBtns)
      if (h->level == level && h->gameObject()->activeSelf()) return h.Get();
    return nullptr;
  }
  std::vector<std::string> Panels() { return engine::DumpUi()["panels"].get<std::vector<std::string>>(); }

  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<engine::DrawModule> draw;
  std::unique_ptr<engine::ScriptPlayer> script;
  double scriptTime = 0;
  game::GameController* gc = nullptr;
  SelectLevelPanel* panel = nullptr;
  LevelChallengePanel* side = nullptr;
};

// Page1 holds the page in view after the panel opens. With twelve levels to a page, Level06 on
// page 3 is level 2 * 12 + 6 = 30.
constexpr const char* kPages = "Canvas/Panels/SelectLevelPanel/Frame/Swipe/Pages/Page1/";

// Level 30 is on page 3, since (30 - 1) / 12 + 1 = 3 in whole numbers, and that page runs from 25
// to 36.
TEST_F(SelectLevelPanelTest, LeavingAMainLevelOpensThePageOfTheFurthestLevelInItsLooks) {
  gc->SetUp(5, GameMode::Mode0, false, false, false);
  // Set again after SetUp so that the lists count from these totals, whatever starting the level
  // left there.
  gc->levelManager->totalLevels = {100, 40, 0, 0};
  game::PrefInfo::SetTotalUnlockedLevel(30, GameMode::Mode0);
  gc->ToLevelMenu();
  Frames(20);
  EXPECT_EQ(Panels(), std::vector<std::string>{"SelectLevelPanel"});
  EXPECT_EQ(Label("Canvas/Panels/SelectLevelPanel/Frame/Chapter"), "Page 3");
  EXPECT_EQ(Label("Canvas/Panels/SelectLevelPanel/Frame/Play/Label"), "Level 30");
  EXPECT_EQ(Chaps(), (std::vector<int>{2, 3, 4}));
  // The three looks exclude each other: 25 to 29 are done, 30 is current, 31 to 36 are locked.
  for (int level = 25; level <= 36; ++level) {
    SCOPED_TRACE(level);
    game::LevelBtn* b = Button(level);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->doneObj->activeSelf(), level < 30);
    EXPECT_EQ(b->currentObj->activeSelf(), level == 30);
    EXPECT_EQ(b->lockObj->activeSelf(), level > 30);
  }
  EXPECT_EQ(Label(std::string(kPages) + "Level06/Current/Number"), "30");
}

// A hundred levels at twelve a page make nine pages, so page 1 has page 9 before it. A drag of 140
// pixels is about 0.73 world units and stays under the threshold; 300 pixels is about 1.56 and
// passes it.
TEST_F(SelectLevelPanelTest, ASwipePastTheThresholdTurnsThePageAndWrapsAtBothEnds) {
  game::PrefInfo::SetTotalUnlockedLevel(5, GameMode::Mode0);
  panel->SetUp(GameMode::Mode0);
  Frames(20);
  // The main camera shows 10 world units over 1920 canvas pixels: 0.8 units is 153.6 pixels.
  Play(Drag(-140), 1.0);
  EXPECT_EQ(Chaps(), (std::vector<int>{9, 1, 2})) << "a short swipe changes nothing";
  Play(Drag(-300), 1.0);
  EXPECT_EQ(Chaps(), (std::vector<int>{1, 2, 3})) << "a swipe to the left brings the next page";
  EXPECT_EQ(Label("Canvas/Panels/SelectLevelPanel/Frame/Chapter"), "Page 2");
  // The first swipe goes from page 2 to page 1, the second wraps from there to page 9.
  Play(Drag(300), 1.0);
  Play(Drag(300), 1.0);
  EXPECT_EQ(Chaps(), (std::vector<int>{8, 9, 1})) << "back past page 1 to the last page";
  // Page 9 has places for levels 97 to 108, but only those up to 100 exist.
  ASSERT_NE(Button(100), nullptr);
  EXPECT_EQ(Button(101), nullptr) << "the last page hides what lies past the last level";
  Play(Drag(-300), 1.0);
  EXPECT_EQ(Chaps(), (std::vector<int>{9, 1, 2})) << "on from the last page to the first";
  EXPECT_FALSE(panel->isWaitting);
  // The drags begin over the pages, where a release could also count as a tap on a level; a
  // started level would show GameUI instead.
  EXPECT_EQ(Panels(), std::vector<std::string>{"SelectLevelPanel"}) << "no swipe started a level";
}

// The second click comes while isWaitting is still set and must be dropped, not queued: page 3
// goes to 4 and stays there.
TEST_F(SelectLevelPanelTest, ASlideUnderWayRefusesASecondOneAndAPanelClosedMidSlideTurnsPagesAgain) {
  game::PrefInfo::SetTotalUnlockedLevel(30, GameMode::Mode0);
  panel->SetUp(GameMode::Mode0);
  Frames(20);
  panel->OnClickNext();
  panel->OnClickNext();
  Frames(5);
  EXPECT_TRUE(panel->isWaitting);
  Frames(40);
  EXPECT_EQ(Chaps(), (std::vector<int>{3, 4, 5})) << "one page on, not two";

  // Closing three frames into a slide must not leave isWaitting set, or the reopened panel would
  // refuse to turn.
  panel->OnClickNext();
  Frames(3);
  panel->Close();
  Frames(5);
  panel->SetUp(GameMode::Mode0);
  EXPECT_EQ(Chaps(), (std::vector<int>{2, 3, 4}));
  // Going back tells the outcomes apart: a refused click would leave 2, 3, 4, and only a working
  // one gives 1, 2, 3.
  panel->OnClickPrevious();
  Frames(40);
  EXPECT_EQ(Chaps(), (std::vector<int>{1, 2, 3}));
}

// On page 3 the place Level09 is level 33, past the 30 unlocked, and Level01 is level 25, which
// may be played. The same tap on Level01 is tried with no heart and then with three, so only the
// hearts decide between the heart panel and the game.
TEST_F(SelectLevelPanelTest, ALockedTapSaysWhyAndATapWithNoHeartOffersHearts) {
  game::PrefInfo::SetTotalUnlockedLevel(30, GameMode::Mode0);
  panel->SetUp(GameMode::Mode0);
  Frames(20);
  Play(R"({"at": 0.1, "tap": "Canvas/Panels/SelectLevelPanel/Frame/Swipe/Pages/Page1/Level09"})" "\n", 0.5);
  EXPECT_EQ(Panels(), (std::vector<std::string>{"SelectLevelPanel", "MessagePanel"}));
  EXPECT_EQ(Label("Canvas/Panels/MessagePanel/Frame/Message"), "Keep playing the main levels to unlock more!");
  // Closed by hand, or the message would still be in the next list of open panels.
  game::Singleton<game::MessagePanel>::Live()->Deactive();

  game::HeartManager::Instance()->currentHeart = 0;
  Play(R"({"at": 0.1, "tap": "Canvas/Panels/SelectLevelPanel/Frame/Swipe/Pages/Page1/Level01"})" "\n", 0.5);
  EXPECT_EQ(Panels(), (std::vector<std::string>{"SelectLevelPanel", "HeartPanel"}));
  EXPECT_FALSE(gc->isPlaying);

  game::Singleton<game::HeartPanel>::Live()->Deactive();
  game::HeartManager::Instance()->currentHeart = 3;
  Play(R"({"at": 0.1, "tap": "Canvas/Panels/SelectLevelPanel/Frame/Swipe/Pages/Page1/Level01"})" "\n", 0.5);
  EXPECT_TRUE(gc->isPlaying);
  EXPECT_EQ(gc->currentLevel, 25) << "the one shipped level on page 3";
  EXPECT_EQ(Panels(), std::vector<std::string>{"GameUI"});
}

// The language is switched before SetUp, so the panel lays its pages out for Arabic as it opens.
// In English the same swipe to the right would go back from page 1 to 8, 9, 1.
TEST_F(SelectLevelPanelTest, RightToLeftPagesReadFromTheRightAndSwipeTheOtherWay) {
  game::Localization::SwitchLanguage("ar");
  game::PrefInfo::SetTotalUnlockedLevel(5, GameMode::Mode0);
  panel->SetUp(GameMode::Mode0);
  Frames(20);
  auto x = [&](int i) {
    return panel->listPages[1]->listBtns[static_cast<size_t>(i)]->gameObject()->GetComponent<engine::RectTransform>()
        ->anchoredPosition.x;
  };
  EXPECT_GT(x(0), x(2)) << "level 1 on the right";
  Play(Drag(300), 1.0);
  EXPECT_EQ(Chaps(), (std::vector<int>{1, 2, 3})) << "a swipe to the right brings the next page";
}

// The mode given to the controller decides which list ToLevelMenu opens: Mode1 leads here, Mode0
// to the main list.
TEST_F(SelectLevelPanelTest, LeavingASideLevelOpensItsListOnThePageOfTheHighestPlayableLevel) {
  // 50 main levels open 30 of Mode1; 25 of them unlocked puts the mark on level 25, page 2.
  game::PrefInfo::SetTotalUnlockedLevel(50, GameMode::Mode0);
  game::PrefInfo::SetTotalUnlockedLevel(25, GameMode::Mode1);
  gc->SetUp(1, GameMode::Mode1, false, false, false);
  gc->levelManager->totalLevels = {100, 40, 0, 0};
  gc->ToLevelMenu();
  Frames(20);
  EXPECT_EQ(Panels(), std::vector<std::string>{"LevelChallengePanel"});
  EXPECT_EQ(side->current, 1);
  EXPECT_EQ(Label("Canvas/Panels/LevelChallengePanel/Frame/Unlock/Page"), "Page 2");
  game::LevelButton* b = side->buttons[4].Get();
  // This list counts from zero: page index 1 starts at 20, so button 4 holds 24, shown to the
  // player as 25. The next button, the 26th, is already locked.
  EXPECT_EQ(b->level, 24);
  EXPECT_TRUE(b->questionStage->activeSelf());
  EXPECT_TRUE(side->buttons[5]->lockStage->activeSelf());
  EXPECT_EQ(Label("Canvas/Panels/LevelChallengePanel/Frame/Unlock/Grid/Level01/Label"), "Quiz 21");

  // Level06 is button 5, the first locked one, so the tap brings the message and no level starts.
  Play(R"({"at": 0.1, "tap": "Canvas/Panels/LevelChallengePanel/Frame/Unlock/Grid/Level06"})" "\n", 0.5);
  EXPECT_EQ(Panels(), (std::vector<std::string>{"LevelChallengePanel", "MessagePanel"}));
  game::Singleton<game::MessagePanel>::Live()->Deactive();

  side->Next();
  EXPECT_EQ(side->current, 0) << "two pages of forty: on from the last is the first";
  EXPECT_EQ(Label("Canvas/Panels/LevelChallengePanel/Frame/Unlock/Grid/Level01/Label"), "Quiz 1");
  EXPECT_TRUE(side->buttons[0]->completeStage->activeSelf());
}

TEST_F(SelectLevelPanelTest, ASideModeWithNothingOpenShowsTheNoticeAndMode0GoesToTheMainList) {
  game::PrefInfo::SetTotalUnlockedLevel(7, GameMode::Mode0);
  side->SetUp(GameMode::Mode1);
  Frames(20);
  EXPECT_EQ(Panels(), std::vector<std::string>{"LevelChallengePanel"});
  EXPECT_TRUE(side->lockObj->activeSelf());
  EXPECT_FALSE(side->unlockObj->activeSelf());
  EXPECT_EQ(Label("Canvas/Panels/LevelChallengePanel/Frame/Lock/Level"), "Level 7");
  // The closing gets 40 frames to finish, so that the list of open panels below holds only what
  // the second SetUp opened.
  side->Close();
  Frames(40);
  side->SetUp(GameMode::Mode0);  // the side-mode list hands the main levels to their own panel
  Frames(20);
  EXPECT_EQ(Panels(), std::vector<std::string>{"SelectLevelPanel"});
}

}  // namespace
