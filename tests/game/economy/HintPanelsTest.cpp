// The hint panels in the shipped main scene, over a shipped level with a text hint, opened the way
// the level's hint button opens them.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDump.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/economy/HintPanel.h"
#include "game/economy/OverHintPanel.h"
#include "game/level/GameController.h"
#include "game/services/MasterControl.h"
#include "game/localization/Localization.h"
#include "game/ui/BackButtonController.h"
#include "tests/support/TestSupport.h"
#include "tests/game/MainScene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game::HintPanel;
using game::OverHintPanel;


constexpr int kLevel = 5;  // a main level whose hint is a text

std::string VocabularyText(const std::string& lang, const std::string& key) {
  auto doc = nlohmann::json::parse(testsupport::ReadFile(testsupport::AssetsDir() + "/locales/" + lang + ".json"));
  return doc["entries"][key].get<std::string>();
}

// Each test starts in a running level with both hint panels closed and reachable. The preferences
// go in before the scene starts, so the scene comes up in the wanted language, and the level must
// be set up before the panels are used, because the hint comes from its map.
class HintPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start("en"); }
  void Start(const std::string& lang) {
    // Assigning the new store destroys the one from an earlier Start, so SetPrefs has to follow at
    // once, before anything reads a preference through the old pointer. The test object keeps
    // ownership; SetPrefs gets only the raw pointer.
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    store->SetString("Language", lang);
    store->SetInt("FirstLang", 1);
    ASSERT_TRUE(gametest::StartMainScene(e));
    Frames(1);
    gc = game::GameController::Instance();
    ASSERT_NE(gc, nullptr);
    gc->SetUp(kLevel, game::GameMode::Mode0, false, false, false);
    ASSERT_TRUE(gc->isPlaying);
    Frames(70);  // past the back key's disarm after the set-up
    hint = HintPanel::Instance();
    offer = OverHintPanel::Instance();
    ASSERT_TRUE(hint && offer);
  }
  void TearDown() override {
    gametest::StopMainScene(e);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e->Frame(1.0 / 60);
  }
  void ShowLevelHint() { gc->levelManager->selectedLevelMap->ShowHint(); }
  // Runs the listeners directly, without a pointer event or a frame in between, so their immediate
  // effects can be checked on the next line. The path must name the object that carries the Button
  // itself.
  void Click(const std::string& path) {
    engine::GameObject* g = e->FindByPath(path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<engine::Button>()->onClick.Invoke();
  }
  static bool Open(game::Panel* p) { return p->gameObject()->activeSelf(); }
  // The names keep the controller's order. Each entry has to be a Panel, since the cast result is
  // used unchecked.
  std::vector<std::string> Stack() {
    std::vector<std::string> out;
    for (game::IBack* b : game::BackButtonController::Instance()->Stack())
      out.push_back(dynamic_cast<game::Panel*>(b)->PanelName());
    return out;
  }
  // Needs a started engine, because the hub is created in the running scene. With it in place a
  // click on Watch earns its reward inside the click.
  void UnlockAll() {
    engine::GameObject* hub = e->CreateGameObject("Hub");
    hub->AddComponent<game::MasterControl>()->adsState = game::AdsState::UnlockAll;
  }
  int32_t StoredHintFlag() { return game::Pref::Get(game::PrefKeys::LevelHint(game::GameMode::Mode0, kLevel)); }

  // Declared before the engine, so it is destroyed after it and outlives everything that reads
  // preferences.
  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::Engine> e;
  game::GameController* gc = nullptr;
  HintPanel* hint = nullptr;
  OverHintPanel* offer = nullptr;
};

TEST_F(HintPanelsTest, ATextHintShowsInTheChosenLanguageOverAFrozenGame) {
  for (const std::string lang : {"en", "ar", "jp"}) {
    SCOPED_TRACE(lang);
    // SetUp has already started the scene in English, so each round first stops the running scene
    // and then starts again with a fresh store.
    TearDown();
    Start(lang);
    ShowLevelHint();
    Frames(1);
    nlohmann::json ui = engine::DumpUi();
    EXPECT_EQ(ui["panels"], nlohmann::json::array({"GameUI", "HintPanel"})) << "over the level's HUD";
    EXPECT_EQ(ui["timeScale"], 0);
    std::string shown;
    // If no label has this path, shown stays empty and the comparison with the vocabulary text
    // reports it.
    for (const auto& l : ui["labels"])
      if (l["path"] == "Canvas/Panels/HintPanel/Frame/Card/Message") shown = l["text"];
    EXPECT_EQ(shown, VocabularyText(lang, "/Hint/Level" + std::to_string(kLevel)));
    EXPECT_FALSE(hint->hintImg->gameObject()->activeSelf());
    EXPECT_FALSE(gc->canTap);
  }
}

TEST_F(HintPanelsTest, APictureHidesTheTextAndTakesThePicturesOwnSize) {
  ShowLevelHint();
  // The panel is already open here, so this second SetUp has to replace its content without adding
  // another entry to the back stack.
  hint->SetUp(engine::AssetPath{"art/hint_bulb.png"}, false);
  EXPECT_FALSE(hint->messageText->gameObject()->activeSelf());
  ASSERT_TRUE(hint->hintImg->gameObject()->activeSelf());
  EXPECT_EQ(hint->hintImg->sprite.path, "art/hint_bulb.png");
  auto* rect = hint->hintImg->gameObject()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->sizeDelta, (engine::Vec2{200, 200}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"HintPanel"})) << "opened twice, one entry";

  hint->SetUp(std::string("Go round."), false);
  EXPECT_TRUE(hint->messageText->gameObject()->activeSelf());
  EXPECT_FALSE(hint->hintImg->gameObject()->activeSelf());
}

TEST_F(HintPanelsTest, ClosingLetsTheGameRunAtOnceAndTheLevelTakeTapsAFifthOfASecondLater) {
  ShowLevelHint();
  Frames(30);
  Click("Canvas/Panels/HintPanel/Frame/Ok");
  // 15 frames are 0.25 s: enough for the panel to be gone, but the 0.2 s tap delay (12 frames),
  // which follows the closing, is still running. The 14 frames further down bring the total to 29,
  // which covers both.
  Frames(15);  // the closing clip, on real time
  EXPECT_FALSE(Open(hint));
  EXPECT_EQ(e->timeScale(), 1);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(gc->canTap);
  Frames(14);
  EXPECT_TRUE(gc->canTap);
}

TEST_F(HintPanelsTest, WatchingForTheHintClosesTheOfferThenShowsTheHintAndKeepsTheGameFrozen) {
  UnlockAll();
  offer->SetUp(false);  // as the hint button calls it
  ASSERT_TRUE(Open(offer));
  EXPECT_EQ(e->timeScale(), 0);
  Frames(70);
  Click("Canvas/Panels/OverHintPanel/Frame/Watch");
  // No frame has run since the click, so the offer's closing, the hint's opening and the stored
  // flag all belong to the same call.
  EXPECT_FALSE(Open(offer));
  EXPECT_TRUE(Open(hint));
  EXPECT_EQ(e->timeScale(), 0) << "the offer's closing must not unfreeze the hint";
  EXPECT_EQ(Stack(), (std::vector<std::string>{"HintPanel"})) << "the offer left the back stack";
  EXPECT_EQ(StoredHintFlag(), 1) << "the level's hints are free from now on";
  EXPECT_FALSE(gc->canTap);

  Click("Canvas/Panels/HintPanel/Frame/Ok");
  Frames(30);
  EXPECT_FALSE(Open(hint));
  EXPECT_EQ(e->timeScale(), 1);
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(gc->canTap);
}

TEST_F(HintPanelsTest, AnAdThatCannotBeShownLeavesTheOfferOpenAndChangesNothing) {
  offer->SetUp(false);
  Click("Canvas/Panels/OverHintPanel/Frame/Watch");  // no hub: no ad
  EXPECT_TRUE(Open(offer));
  EXPECT_FALSE(Open(hint));
  EXPECT_EQ(e->timeScale(), 0);
  EXPECT_EQ(StoredHintFlag(), 0);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"OverHintPanel"}));

  Click("Canvas/Panels/OverHintPanel/Frame/Close");
  Frames(15);
  EXPECT_FALSE(Open(offer));
  EXPECT_EQ(e->timeScale(), 1);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(HintPanelsTest, AClosedPanelClosedAgainDoesNotUnfreezeThePanelAboveIt) {
  // The offer is opened and shut without a frame in between, so it is already closed when the hint
  // freezes the game.
  offer->SetUp(false);
  offer->Deactive();
  ShowLevelHint();
  ASSERT_EQ(e->timeScale(), 0);
  // Closing normally sets the time scale back to 1. A panel that is already shut must skip that
  // step, or the game would run on behind the open hint.
  offer->Deactive();  // e.g. a late call on the offer, already shut
  EXPECT_EQ(e->timeScale(), 0);
  EXPECT_TRUE(Open(hint));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"HintPanel"}));
}

}  // namespace
