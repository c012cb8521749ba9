// The main coin bar in the shipped main scene: it shows over the home screen, the daily gifts and
// the wheel, hides under every other panel and during a level, and is where the menus' reward
// bursts fly.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinBar.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/RewardEffect.h"
#include "game/economy/ShopPanel.h"
#include "game/economy/SpinPanel.h"
#include "game/economy/UIDailyGiftPanel.h"
#include "game/level/GameController.h"
#include "game/localization/Localization.h"
#include "game/menus/Home.h"
#include "tests/support/TestSupport.h"
#include "tests/game/MainScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Paths to the bar's children are built by appending to this, which is why it is wrapped in
// std::string before each +.
const char* kBar = "Canvas/CoinBar/Bar";

class CoinBarTest : public ::testing::Test {
 protected:
  // The language and the coins are stored before the scene starts, so the scene comes up with them
  // already in place; the 70 is what the counter must show later.
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    store->SetString("Language", "en");
    store->SetInt("FirstLang", 1);
    store->SetInt("Coin", 70);
    ASSERT_TRUE(gametest::StartMainScene(e));
    Frames(120);  // the home screen comes up
  }
  void TearDown() override {
    gametest::StopMainScene(e);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e->Frame(1.0 / 60);
  }
  // Takes the parents into account, so a bar that is itself active under an inactive parent reads
  // as hidden.
  bool BarShown() { return e->FindByPath(kBar)->activeInHierarchy(); }

  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::Engine> e;
};

TEST_F(CoinBarTest, ShowsOverTheHomeScreenTheDailyGiftsAndTheWheelOnly) {
  ASSERT_TRUE(BarShown()) << "the home screen";
  game::CoinPanel* counter = e->FindByPath(std::string(kBar) + "/Coin")->GetComponent<game::CoinPanel>();
  EXPECT_EQ(counter->dataText->text, "70");
  EXPECT_EQ(game::CoinManager::Instance()->coinPanels.at(0).Get(), counter) << "the first coin counter";

  struct Case {
    const char* what;
    std::function<void()> open;
    bool shown;
  };
  // The lambdas capture nothing and look up Instance() when they run. That matters because the
  // scene is restarted for each row, after this table has been built.
  const std::vector<Case> cases = {
      {"the daily gifts", [] { game::Home::Instance()->OnClickDailyRewardBtn(); }, true},
      {"the wheel", [] { game::Home::Instance()->OnClickSpin(); }, true},
      {"the skin shop over the home screen", [] { game::Home::Instance()->OnClickShopSkin(); }, false},
      {"the coin shop", [] { game::Home::Instance()->OnClickShopCoin(); }, false},
      {"a level", [] { game::GameController::Instance()->SetUp(1, game::GameMode::Mode0, false, false, false); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarting gives each row a fresh store and home screen, so a panel opened by one row cannot
    // decide whether the bar shows in the next.
    TearDown();
    SetUp();
    c.open();
    Frames(2);
    EXPECT_EQ(BarShown(), c.shown);
  }
}

// Target 0 is the icon in the main bar and target 1 the icon in the skin shop's own frame, so the
// order of the list decides where a burst lands.
TEST_F(CoinBarTest, TheMenusBurstsFlyIntoTheBarAndTheSkinShopsIntoItsOwnCounter) {
  game::RewardEffect* effect = game::RewardEffect::Instance();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->targets.size(), 2u);
  EXPECT_EQ(effect->targets[0].Get(), e->FindByPath(std::string(kBar) + "/Coin/Icon"));
  EXPECT_EQ(effect->targets[1].Get(), e->FindByPath("Canvas/Panels/ShopPanel/Frame/Coin/Icon"));

  // The calendar's claim: its pieces fly (a burst to a counter off screen is skipped outright).
  game::Home::Instance()->OnClickDailyRewardBtn();
  // The panel has to be on screen before its claim button is pressed, since a burst to a hidden
  // counter would leave no pieces to count.
  Frames(2);
  e->FindByPath("Canvas/Panels/UIDailyGiftPanel/Frame/Claim")->GetComponent<engine::Button>()->onClick.Invoke();
  // Twenty frames are a third of a second. A much shorter or longer wait would miss pieces not yet
  // sent out or already landed.
  Frames(20);  // all out, none home yet
  int flying = 0;
  for (engine::GameObject* piece : e->FindByPath("Canvas/Rewards/Holder")->transform().children())
    flying += piece->activeSelf();
  EXPECT_EQ(flying, 10);
  // The index was not stored before, so 1 shows that the claim itself went through along with the
  // effect.
  EXPECT_EQ(store->GetInt("CurrentDailyIndex", 0), 1);
}

}  // namespace
