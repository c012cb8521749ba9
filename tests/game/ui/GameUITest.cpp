// The HUD's rules that the scripted runs cannot reach: which levels can show a hint now, what the
// hint button does with what the player holds, and the title in every word order.
#include "engine/storage/PrefStore.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinManager.h"
#include "game/ui/GameUI.h"
#include "tests/game/level/LevelFixtures.h"

using game::GameMode;
using game::HintAction;
using leveltest::LevelJson;
using leveltest::LevelTest;

namespace {

TEST(HintRules, WhatTheHintButtonDoes) {
  struct Case {
    bool canShow, unlockAll, flagStored;
    int held;
    HintAction action;
  };
  for (const Case c : {
           Case{false, true, true, 3, HintAction::Nothing},  // nothing to show: nothing spent, nothing offered
           Case{false, false, false, 0, HintAction::Nothing},
           Case{true, true, false, 0, HintAction::Show},  // development mode: free, whatever is held
           Case{true, false, true, 0, HintAction::Show},  // had before: free
           Case{true, false, true, 3, HintAction::Show},
           Case{true, false, false, 0, HintAction::OpenOffer},
           Case{true, false, false, -2, HintAction::OpenOffer},
           Case{true, false, false, 3, HintAction::SpendAndShow},
       })
    EXPECT_EQ(game::DecideHint(c.canShow, c.unlockAll, c.flagStored, c.held), c.action)
        << c.canShow << c.unlockAll << c.flagStored << " held " << c.held;
}

TEST(HintRules, TheTitlePutsTheNumberWhereTheLanguageWantsIt) {
  struct Case {
    std::string format, title;
  };
  for (const Case& c : {Case{"Level {0}", "Level 7"}, Case{"第{0}关", "第7关"}, Case{"{0}日目", "7日目"},
                        Case{"Level", "Level 7"}})
    EXPECT_EQ(game::LevelTitle(c.format, 7), c.title);
}

TEST_F(LevelTest, ALevelCanShowAHintOnlyWhereItHasOneToShow) {
  struct Case {
    const char* what;
    std::string mapType, fields, extra;
    GameMode mode;
    bool canShow;
  };
  const std::string hints = R"({"name": "Path", "components": [{"type": "Hints"}]})";
  int n = 0;
  for (const Case& c : {
           Case{"text, main level", "BrainQuizLevelMap", R"(, "hintType": "Text")", "", GameMode::Mode0, true},
           Case{"text, side mode", "BrainQuizLevelMap", R"(, "hintType": "Text")", "", GameMode::Mode1, false},
           Case{"picture", "BrainQuizLevelMap", R"(, "hintType": "Image")", "", GameMode::Mode1, true},
           Case{"no hint", "BrainQuizLevelMap", R"(, "hintType": "NoHint")", "", GameMode::Mode0, false},
           Case{"path without its object", "BrainQuizLevelMap", R"(, "hintType": "ScenePath")", "", GameMode::Mode0,
                false},
           Case{"path", "BrainQuizLevelMap", R"(, "hintType": "ScenePath")", hints, GameMode::Mode0, true},
           Case{"the level's own, nobody listening", "BrainQuizLevelMap", R"(, "hintType": "Other")", "",
                GameMode::Mode0, false},
           Case{"a plain map", "LevelMap", "", "", GameMode::Mode0, false},
       }) {
    ++n;  // a level file is read once, so each case has its own
    WriteLevel(ToString(c.mode), n, LevelJson("hint", c.extra, c.mapType, c.fields));
    gc->SetUp(n, c.mode, false, true, false);
    ASSERT_NE(lm->selectedLevelMap.Get(), nullptr) << c.what;
    EXPECT_EQ(lm->selectedLevelMap->CanShowHint(), c.canShow) << c.what;
  }
}

// A level whose hint is its own scene event, so the test sees each hint shown.
class HudHintTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    coins = e.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
    listener = game::BrainQuizLevelMap::OnShowHint().AddListener([this] { ++shown; });
    WriteLevel("Mode0", 4, LevelJson("hint", "", "BrainQuizLevelMap", R"(, "hintType": "Other")"));
  }
  void TearDown() override {
    game::BrainQuizLevelMap::OnShowHint().RemoveListener(listener);
    LevelTest::TearDown();
  }
  game::GameUI* Hud() { return game::GameUI::Instance(); }
  // Hints held at the start of a case, less what the real coin manager holds now.
  int Spent() const { return held - coins->currentHint; }
  void Hold(int n) {
    game::PrefInfo::SetHint(n);
    coins->currentHint = held = n;
  }
  game::CoinManager* coins = nullptr;
  int held = 0;
  int listener = 0;
  int shown = 0;
};

TEST_F(HudHintTest, TheHintButtonSpendsOnlyWhatTheRulesSay) {
  struct Case {
    const char* what;
    int held;
    bool flagStored;
    int adsState;
    int shown, spent;
  };
  for (const Case& c : {
           Case{"none held: the offer opens, nothing spent", 0, false, 1, 0, 0},
           Case{"three held: one spent, the hint shown", 3, false, 1, 1, 1},
           Case{"had before: shown for free", 3, true, 1, 1, 0},
           Case{"development mode: free with none held", 0, false, 2, 1, 0},
       }) {
    store->DeleteAll();
    log->calls.clear();
    shown = 0;
    hub->adsState = static_cast<game::AdsState>(c.adsState);
    Hold(c.held);
    if (c.flagStored) store->SetInt("HintMode04", 1);
    gc->SetUp(4, GameMode::Mode0, false, true, false);
    Hud()->Hint();
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(Spent(), c.spent) << c.what;
    EXPECT_EQ(Hud()->totalClickHint, 1) << c.what;
  }
}

TEST_F(HudHintTest, ALevelWithNothingToShowTakesNoPress) {
  game::BrainQuizLevelMap::OnShowHint().RemoveListener(listener);  // nobody shows this level's hint
  Hold(3);
  gc->SetUp(4, GameMode::Mode0, false, true, false);
  Hud()->Hint();
  EXPECT_EQ(Spent(), 0);
  EXPECT_EQ(Hud()->totalClickHint, 0);
}

TEST_F(HudHintTest, SkipAndRetryAreIgnoredOnceTheOutcomeIsTaken) {
  hub->adsState = game::AdsState::UnlockAll;  // a skip would win at once
  gc->SetUp(4, GameMode::Mode0, false, true, false);
  gc->GameOver();
  Hud()->Skip();
  Hud()->Retry();
  Seconds(1);
  EXPECT_FALSE(lm->selectedLevelMap->isFinished) << "the loss stands; no win was run over it";
  EXPECT_EQ(gc->playCount, 1) << "and the level was not set up again";
}

}  // namespace
