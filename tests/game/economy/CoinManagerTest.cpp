// Balances, their counters and the coin shop's free hint, on a small scene with real counters.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CoinShopPanel.h"
#include "game/services/MasterControl.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::CoinManager;
using game::CoinPanel;
using game::PrefInfo;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The sum is formed in 64 bits and then clamped. kMax - 5 + 10 is 2147483652, five past the limit,
// and comes back as kMax, while kMax + kMin is -1 and needs no clamping. Negative results inside
// the range pass through unchanged.
TEST(CoinArithmetic, AddsInSixtyFourBitsAndHoldsToTheThirtyTwoBitRange) {
  struct Case {
    int32_t balance, amount, expected;
  };
  for (const Case c : {Case{0, 30, 30}, Case{1, -1, 0}, Case{0, -3, -3}, Case{-5, 2, -3}, Case{kMax - 5, 10, kMax},
                       Case{kMax, kMax, kMax}, Case{kMin + 5, -10, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1},
                       Case{kMin, kMax, -1}, Case{kMax, 0, kMax}}) {
    EXPECT_EQ(CoinManager::SaturatingAdd(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
  }
}

TEST(CoinPop, GrowsAndShrinksOverFiveFrames) {
  const std::array<float, 5> expected{1.231f, 1.328f, 1.328f, 1.231f, 1.047f};
  const std::array<float, 5> got = CoinPanel::PopScales();
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3f) << "frame " << i;
}

// Counter JSON: a label and an icon under a CoinPanel of `currency`, under the canvas.
std::string Counter(const std::string& name, const std::string& currency, bool active = true) {
  // The component refers to its label and icon by full scene path, so a counter must sit directly
  // under Canvas. Counter("Gem0", "Gem") points to Canvas/Gem0/Amount and Canvas/Gem0/Icon.
  const std::string at = "Canvas/" + name;
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform"}, {"type": "CoinPanel", "currency": ")" + currency +
         R"(", "dataText": ")" + at + R"(/Amount", "coinTransform": ")" + at + R"(/Icon"}], "children": [
           {"name": "Icon", "components": [{"type": "RectTransform"}]},
           {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
}

// Loading is left to each test rather than done in SetUp, because the manager takes its balances
// from the store once and a test may want to seed them first.
class CoinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    // The registry is shared by the whole process, so it is emptied on both sides of a test and
    // CoinManager::Instance() cannot return a manager from an earlier one.
    engine::Instances::Clear();
    e.assetsDir = dir.path();
  }
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }
  // Positions in these lists are what Show, Hide, ShowGem and HideGem take. Coin is 0 and Spare is
  // 1 among the coin counters, with Spare starting inactive; the gem counters are 0 to 2.
  void Load() {
    testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                                                             Counter("Coin", "Coin") + ", " + Counter("Gem0", "Gem") + ", " +
                                                             Counter("Gem1", "Gem") + ", " + Counter("Gem2", "Gem") + ", " +
                                                             Counter("Hint", "Hint") + ", " + Counter("Spare", "Coin", false) +
                                                             R"(]},
      {"name": "Managers", "components": [{"type": "CoinManager", "coinPanels": ["Canvas/Coin", "Canvas/Spare"],
        "gemPanels": ["Canvas/Gem0", "Canvas/Gem1", "Canvas/Gem2"], "hintPanels": ["Canvas/Hint"]}]}]})");
    e.SetBuildScenes({"scenes/Main.json"});
    ASSERT_TRUE(e.LoadScene(0));
    coins = CoinManager::Instance();
    ASSERT_NE(coins, nullptr);
  }
  // Finds inactive children too, which the tests on hidden counters rely on, and gives null once
  // the object has been destroyed.
  engine::GameObject* Obj(const std::string& name) const {
    return e.activeScene()->Find("Canvas")->transform().Find(name);
  }
  // Reads the label on screen rather than the balance, so a change that is stored but not
  // displayed is noticed.
  std::string Shown(const std::string& name) const {
    return Obj(name)->transform().Find("Amount")->GetComponent<engine::Text>()->text;
  }
  float IconScale(const std::string& name) const { return Obj(name)->transform().Find("Icon")->transform().localScale.x; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }

  // Members are destroyed in reverse order, so the engine goes before the store and the asset
  // folder it was using. coins is a plain pointer into the loaded scene and stays null until Load.
  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  CoinManager* coins = nullptr;
};

TEST_F(CoinManagerTest, ANewPlayerHoldsNoCoinsNoGemsAndOneHint) {
  Load();
  EXPECT_EQ(coins->GetCoin(), 0);
  EXPECT_EQ(coins->GetGem(), 0);
  EXPECT_EQ(coins->GetHint(), 1);
  EXPECT_EQ(Shown("Coin"), "0");
  EXPECT_EQ(Shown("Hint"), "1");
}

TEST_F(CoinManagerTest, BalancesAreReadOnceAndEveryChangeIsStoredAtOnce) {
  // Seeded before Load, one below the limit, so that adding 30 has to clamp.
  store->SetInt("Coin", kMax - 1);
  store->SetInt("Gem", -4);
  Load();
  coins->AddCoin(30);
  EXPECT_EQ(store->GetInt("Coin"), kMax) << "a prize never wraps a rich balance negative";
  coins->AddGem(-1);
  EXPECT_EQ(store->GetInt("Gem"), -5) << "negative balances stay allowed";
  // No hint count was stored, so this takes one from the default of 1 and writes the result, 0.
  coins->AddHint(-1);
  EXPECT_EQ(store->GetInt("Hint"), 0);
  EXPECT_EQ(Shown("Hint"), "0");
  // UpdateCoin sets the balance rather than adding to it: adding kMin to the current kMax would
  // give -1. From kMin, taking one more coin then has to stay at the lower limit.
  coins->UpdateCoin(kMin);
  coins->AddCoin(-1);
  EXPECT_EQ(store->GetInt("Coin"), kMin);

  store->SetInt("Coin", 7);  // another writer: the manager owns the balance for the run
  EXPECT_EQ(coins->GetCoin(), kMin);
}

TEST_F(CoinManagerTest, EveryChangeRefreshesAndPopsEveryShownCounter) {
  Load();
  // Ten frames outlast the five-frame pop, so one left over from loading cannot be mistaken for
  // the pop AddCoin starts.
  Frames(10);
  coins->AddCoin(12);
  EXPECT_EQ(Shown("Coin"), "12");
  // The first pop frame scales the icon to about 1.231, hence the 1.2 used as the threshold.
  Frames(1);
  EXPECT_GT(IconScale("Gem1"), 1.2f) << "a coin change pops the gem counters too";
  EXPECT_GT(IconScale("Hint"), 1.2f);
  // With the frame above this makes nine, past the end of the pop, and the scale must be exactly
  // back at 1 with no remainder.
  Frames(8);
  EXPECT_FLOAT_EQ(IconScale("Coin"), 1);
}

TEST_F(CoinManagerTest, AHiddenCounterShowsTheBalanceWhenItComesBackUnpopped) {
  Load();
  coins->AddCoin(40);
  EXPECT_NE(Shown("Spare"), "40") << "off screen, nothing reaches it";
  // Activating the counter makes it take up the current balance, which covers the change it missed
  // while hidden.
  coins->Show(1);
  EXPECT_TRUE(Obj("Spare")->activeSelf());
  EXPECT_FALSE(Obj("Coin")->activeSelf()) << "Show(i) shows only that coin counter";
  EXPECT_EQ(Shown("Spare"), "40");
  // Had it popped on appearing, the icon would be near 1.231 after this frame.
  Frames(1);
  EXPECT_FLOAT_EQ(IconScale("Spare"), 1);
  coins->Show(-1);
  EXPECT_TRUE(Obj("Coin")->activeSelf());
  EXPECT_TRUE(Obj("Spare")->activeSelf());
}

TEST_F(CoinManagerTest, ShowAndHideGemCountersByPosition) {
  Load();
  coins->ShowGem(2);
  EXPECT_FALSE(Obj("Gem0")->activeSelf());
  EXPECT_FALSE(Obj("Gem1")->activeSelf());
  EXPECT_TRUE(Obj("Gem2")->activeSelf());
  // -1 stands for the whole list, here and in HideGem. Showing all of them first means that
  // HideGem(0) can be seen to hide just one.
  coins->ShowGem(-1);
  coins->HideGem(0);
  EXPECT_FALSE(Obj("Gem0")->activeSelf());
  EXPECT_TRUE(Obj("Gem1")->activeSelf());
  coins->HideGem(-1);
  EXPECT_FALSE(Obj("Gem2")->activeSelf());
  coins->ShowGem(7);  // no such counter: logged, nothing changes
  // Other negative numbers do not count as -1: the coin counter stays visible after this call.
  coins->Hide(-3);
  EXPECT_FALSE(Obj("Gem2")->activeSelf());
  EXPECT_TRUE(Obj("Coin")->activeSelf());
}

TEST_F(CoinManagerTest, ADestroyedCounterIsNeverCalled) {
  Load();
  e.Destroy(Obj("Gem1"));
  Frames(1);
  // Confirms that the object is really gone; otherwise the AddGem call below would prove nothing
  // about destroyed counters.
  ASSERT_EQ(Obj("Gem1"), nullptr);
  coins->AddGem(3);  // under the sanitizers, a call to the destroyed counter would be a use after free
  EXPECT_EQ(Shown("Gem0"), "3");
  EXPECT_EQ(Shown("Gem2"), "3");
  // Position 1 still exists in the list although its counter does not, and the call goes on to
  // hide Gem0.
  coins->ShowGem(1);  // the listed handle reads as empty
  EXPECT_FALSE(Obj("Gem0")->activeSelf());
}


TEST_F(CoinManagerTest, TheShopsFreeHintNeedsAnAdUnlessEverythingIsUnlocked) {
  Load();
  engine::GameObject* shopObject = e.CreateGameObject("Shop");
  auto* shop = shopObject->AddComponent<game::CoinShopPanel>();
  auto* hub = e.CreateGameObject("Hub")->AddComponent<game::MasterControl>();

  // In this state the request pays nothing and writes nothing. The 1 read back is the default,
  // which the missing key confirms.
  hub->adsState = game::AdsState::AdsTest;
  shop->WatchAds();
  EXPECT_EQ(coins->GetHint(), 1) << "no ad has been watched";
  EXPECT_FALSE(store->HasKey("Hint"));
  // With this state the reward is granted within the call, with no ad to wait for: 1 + 1 = 2, both
  // stored and on the label.
  hub->adsState = game::AdsState::UnlockAll;
  shop->WatchAds();
  EXPECT_EQ(store->GetInt("Hint"), 2);
  EXPECT_EQ(Shown("Hint"), "2");
}

}  // namespace
