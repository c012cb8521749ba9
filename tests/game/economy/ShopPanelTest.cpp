// The skin shop in the shipped main scene: each skin button's looks per state, ad unlocks counted
// across visits, the free coins, the worn skin on a level's thief; and the skin list's checks.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/app/Controller.h"
#include "game/economy/CoinManager.h"
#include "game/economy/ItemList.h"
#include "game/economy/ShopPanel.h"
#include "game/level/GameController.h"
#include "game/level/LevelManager.h"
#include "game/thief/HandControll.h"
#include "game/localization/Localization.h"
#include "game/services/MasterControl.h"
#include "tests/support/TestSupport.h"
#include "tests/game/MainScene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game::ShopButton;
using game::ShopPanel;

// Tests append the skin's index and then a child, so kGrid + "2/Buy" ends in Skin2/Buy.
const std::string kGrid = "Canvas/Panels/ShopPanel/Frame/Grid/Skin";

// SetUp only prepares the preferences and leaves the scene to Start, which each test calls itself.
// Between the two a test can seed owned skins, the worn skin or coins, so that the scene comes up
// with them.
class ShopPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    // The price texts are compared word for word in English, so the language is set rather than
    // left to a default.
    store->SetString("Language", "en");
    store->SetInt("FirstLang", 1);
  }
  void Start() {
    ASSERT_TRUE(gametest::StartMainScene(e));
    Frames(1);
    shop = ShopPanel::Instane();
    ASSERT_NE(shop, nullptr);
  }
  // Also called by the tests that loop over cases. In their first round no scene has been started
  // yet, so StopMainScene is then given an empty e.
  void TearDown() override {
    gametest::StopMainScene(e);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e->Frame(1.0 / 60);
  }
  ShopButton* Button(int i) { return e->FindByPath(kGrid + std::to_string(i))->GetComponent<ShopButton>(); }
  // Fires the button's listeners at once, without input or a frame, so a purchase or a paid ad can
  // be checked right after the call.
  void Click(const std::string& path) {
    engine::GameObject* g = e->FindByPath(path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Without this hub no ad can be shown and an ad button pays nothing. It must come after Start,
  // since the hub is created in the running engine.
  void UnlockAll() {
    engine::GameObject* hub = e->CreateGameObject("Hub");
    hub->AddComponent<game::MasterControl>()->adsState = game::AdsState::UnlockAll;
  }
  std::string Price(int i) { return Button(i)->priceText->text; }

  // Outlives the engine, because members are destroyed in reverse order.
  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::Engine> e;
  ShopPanel* shop = nullptr;
};

// One row of the table below: the preferences stored before the scene starts, the button to look
// at and what it must show. Sprites are given by bare name; the art lambda adds the folder and the
// extension.
struct LookCase {
  const char* what;
  // Lock_0_N set to 1 means skin N is owned, Skin0 holds the index of the skin worn, and SkinAdsN
  // counts the ads watched so far for skin N.
  std::vector<std::pair<const char*, int32_t>> seeds;
  int button;
  const char* frame;  // panelImg
  const char* icon;   // iconImg
  const char* face;   // the action button
  const char* price;
  bool coin;  // the coin beside the price
};

TEST_F(ShopPanelTest, EachButtonLooksAsItsSkinStands) {
  // The frame follows three states: worn is current, owned but not worn is done, anything else is
  // locked. The locked state also swaps the icon, and its price shows either coins or the ad
  // count. With no preferences at all, skin 0 counts as owned and worn.
  const std::vector<LookCase> cases = {
      {"a new player wears skin 0", {}, 0, "select_tile_current", "thief_head", "button_yellow", "Worn", false},
      {"a coin skin not yet bought", {}, 1, "select_tile_locked", "thief_head_plum_locked", "button_green", "500", true},
      {"an ad skin with two of three ads", {{"SkinAds2", 2}}, 2, "select_tile_locked", "thief_head_tangerine_locked",
       "button_green", "Watch ads\n2/3 ADS", false},
      {"an owned skin not worn", {{"Lock_0_1", 1}}, 1, "select_tile_done", "thief_head_plum", "button_green", "Wear",
       false},
      {"an owned skin worn", {{"Lock_0_1", 1}, {"Skin0", 1}}, 1, "select_tile_current", "thief_head_plum",
       "button_yellow", "Worn", false},
      {"skin 0 once another is worn", {{"Lock_0_1", 1}, {"Skin0", 1}}, 0, "select_tile_done", "thief_head",
       "button_green", "Wear", false},
      {"a worn skin outside the list falls back to skin 0", {{"Skin0", 99}}, 0, "select_tile_current", "thief_head",
       "button_yellow", "Worn", false},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case needs a store without the previous case's seeds, so the scene is stopped, a new
    // store installed and seeded, and only then the scene started.
    TearDown();
    SetUp();
    for (const auto& [key, value] : c.seeds) store->SetInt(key, value);
    Start();
    shop->SetUp();
    ShopButton* b = Button(c.button);
    auto art = [](const char* name) { return engine::AssetPath{std::string("art/") + name + ".png"}; };
    EXPECT_EQ(b->panelImg->sprite, art(c.frame));
    EXPECT_EQ(b->iconImg->sprite, art(c.icon));
    EXPECT_EQ(b->buttonSprite->sprite, art(c.face));
    EXPECT_EQ(b->priceText->text, c.price);
    EXPECT_EQ(b->priceCoin->activeSelf(), c.coin);
  }
}

TEST_F(ShopPanelTest, AnAdSkinCountsEachRewardAcrossVisitsAndOpensAtTheLast) {
  Start();
  UnlockAll();
  shop->SetUp();
  // The hub grants the reward within the click, so the price already reads 1/3 without a frame in
  // between.
  Click(kGrid + "2/Buy");
  EXPECT_EQ(Price(2), "Watch ads\n1/3 ADS");
  shop->Close();
  // One second, so the shop has finished closing before it is opened again.
  Frames(60);
  shop->SetUp();
  EXPECT_EQ(Price(2), "Watch ads\n1/3 ADS") << "the count survives leaving the shop";
  Click(kGrid + "2/Buy");
  EXPECT_EQ(Price(2), "Watch ads\n2/3 ADS");
  // Two of the three ads must not unlock the skin. The third click does everything at once: it
  // sets the lock flag, wears the skin and refreshes the other buttons.
  EXPECT_EQ(store->GetInt("Lock_0_2", 0), 0);
  Click(kGrid + "2/Buy");
  EXPECT_EQ(store->GetInt("Lock_0_2", 0), 1);
  EXPECT_EQ(store->GetInt("Skin0", 0), 2);
  EXPECT_EQ(Price(2), "Worn");
  EXPECT_EQ(Price(0), "Wear") << "every button is refreshed";
  // Skeleton skins are named one above the index, so skin 2 is "3".
  EXPECT_EQ(shop->heroAni->SkinName(), "3");
}

TEST_F(ShopPanelTest, AFailedAdCountsNothing) {
  Start();  // no hub: no ad can be shown
  shop->SetUp();
  Click(kGrid + "2/Buy");
  Click("Canvas/Panels/ShopPanel/Frame/FreeCoin");
  EXPECT_EQ(Price(2), "Watch ads\n0/3 ADS");
  // The key must be absent, not merely 0: a failed ad writes nothing at all.
  EXPECT_FALSE(store->HasKey("SkinAds2"));
  EXPECT_EQ(game::CoinManager::Instance()->currentCoin, 0);
}

TEST_F(ShopPanelTest, TappingAnOwnedSkinPreviewsAndWearsIt) {
  // Stored before Start so that skin 3 is already owned when the scene comes up.
  store->SetInt("Lock_0_3", 1);
  Start();
  shop->SetUp();
  // A tap on the frame, not on the buy button. Skin 1 is locked, so the hero changes to "2" (index
  // 1 plus one) while the stored choice stays 0.
  Click(kGrid + "1/Frame");
  EXPECT_EQ(shop->heroAni->SkinName(), "2") << "a locked skin is previewed";
  EXPECT_EQ(store->GetInt("Skin0", 0), 0) << "but not worn";
  Click(kGrid + "3/Frame");
  EXPECT_EQ(shop->heroAni->SkinName(), "4");
  EXPECT_EQ(store->GetInt("Skin0", 0), 3);
  // Wearing skin 3 also has to update the button of the skin taken off, while the previewed skin 1
  // goes on looking locked.
  EXPECT_EQ(Button(3)->panelImg->sprite.path, "art/select_tile_current.png");
  EXPECT_EQ(Button(0)->panelImg->sprite.path, "art/select_tile_done.png");
  EXPECT_EQ(Button(1)->panelImg->sprite.path, "art/select_tile_locked.png");
}

TEST_F(ShopPanelTest, TheFreeCoinAdPaysTheRewardToTheShopsCounter) {
  Start();
  UnlockAll();
  shop->SetUp();
  Click("Canvas/Panels/ShopPanel/Frame/FreeCoin");
  // The reward must reach both the running counter and the stored coins.
  EXPECT_EQ(game::CoinManager::Instance()->currentCoin, 100);
  EXPECT_EQ(store->GetInt("Coin", 0), 100);
  EXPECT_EQ(shop->freeCoinText->text, "+100");
}

TEST_F(ShopPanelTest, ALevelsThiefWearsTheSkinWornNow) {
  // Index 5 gives skeleton skin "6". Index 42 lies outside the list, so the thief falls back to
  // skin 0, which is "1".
  for (const auto& [stored, skin] : std::vector<std::pair<int32_t, const char*>>{{5, "6"}, {42, "1"}}) {
    SCOPED_TRACE(stored);
    TearDown();
    SetUp();
    store->SetInt("Skin0", stored);
    Start();
    game::GameController* gc = game::GameController::Instance();
    gc->SetUp(1, game::GameMode::Mode0, false, false, false);
    ASSERT_TRUE(gc->isPlaying);
    Frames(1);
    // Counted so that a level in which no thief was found fails, instead of passing with nothing
    // compared. Other skeletons in the level are passed over by their data path.
    int thieves = 0;
    for (auto* a : gc->levelManager->selectedLevelMap->gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>(true))
      if (a->skeletonData.path == "skeletons/thief.json") {
        ++thieves;
        EXPECT_EQ(a->SkinName(), skin);
      }
    EXPECT_GE(thieves, 1);
  }
}

// The stretched arm is tinted to the skin worn, the home screen's thief changes with the shop, and
// a list without arm colours keeps the classic sleeve.
TEST_F(ShopPanelTest, TheArmOfALevelAndTheHomeThiefWearTheSkinWornNow) {
  // Exactly the price of skin 1, so the purchase further down goes through.
  store->SetInt("Coin", 500);
  Start();
  Frames(120);  // the home screen comes up
  engine::GameObject* home = e->FindByPath("HomeStage/Thief");
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->activeInHierarchy()) << "filmed while the home screen shows";
  EXPECT_EQ(home->GetComponent<engine::SkeletonAnimation>()->SkinName(), "1");
  shop->SetUp();
  Click(kGrid + "1/Buy");
  EXPECT_EQ(home->GetComponent<engine::SkeletonAnimation>()->SkinName(), "2") << "bought and worn behind the shop";
  const game::Item* plum = shop->Items().Get(1, 0);
  ASSERT_NE(plum, nullptr);
  // The arm checks below mean something only if this skin's colour differs from the default;
  // otherwise an untinted arm would pass too.
  EXPECT_NE(plum->armColor, game::Item::kClassicArm);

  shop->Close();
  game::Controller::Instance()->PlayChallenge(1, game::GameMode::Mode0, true, false);
  Frames(60);
  game::GameController* gc = game::GameController::Instance();
  ASSERT_TRUE(gc->isPlaying);
  EXPECT_FALSE(home->activeInHierarchy()) << "no home thief filmed during a level";
  auto hands = gc->levelManager->selectedLevelMap->gameObject()->GetComponentsInChildren<game::HandControll>(true);
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(hands.empty());
  for (game::HandControll* hand : hands) {
    EXPECT_EQ(hand->hand, plum->armColor);
    EXPECT_EQ(hand->line->startColor, plum->armColor);
  }

  // The entry leaves out armColor, which is optional: reading still succeeds and fills in the
  // classic colour.
  const nlohmann::json plain = {{"skinList", {{{"id", 0}, {"icon", "art/a.png"}, {"disableIcon", "art/b.png"},
                                               {"name", "/Shop/A"}}}}};
  std::vector<std::string> errors;
  game::ItemList list;
  ASSERT_TRUE(game::ItemList::Read(plain, "skins.json", list, errors));
  EXPECT_EQ(list.skinList[0].armColor, game::Item::kClassicArm);
}

TEST(ItemList, TheShippedSkinsReadCleanAndEachHasItsSkeletonSkin) {
  const std::string dir = testsupport::AssetsDir();
  std::vector<std::string> errors;
  game::ItemList list;
  auto doc = nlohmann::json::parse(testsupport::ReadFile(dir + "/config/skins.json"));
  // errors.front() is evaluated only when the read fails, and a failed read has reported at least
  // one error.
  ASSERT_TRUE(game::ItemList::Read(doc, "config/skins.json", list, errors)) << errors.front();
  ASSERT_GE(list.skinList.size(), 8u);
  // Skin 0 is left out of both counts, because item.id > 0 adds 0 for it.
  int coinSkins = 0, adSkins = 0;
  auto skeleton = nlohmann::json::parse(testsupport::ReadFile(dir + "/skeletons/thief.json"));
  const auto& slots = skeleton["slots"];
  for (const game::Item& item : list.skinList) {
    (item.isAds ? adSkins : coinSkins) += item.id > 0;
    // The document is not const, so a missing skin comes back as null instead of stopping the
    // test. Null contains no slot, and each slot is then reported with the item's id.
    const auto& skin = skeleton["skins"][game::Item::SkinName(item.id)];
    for (const auto& slot : slots) EXPECT_TRUE(skin.contains(slot["name"])) << item.id << " " << slot["name"];
  }
  EXPECT_EQ(list.skinList[0].price, 0);
  EXPECT_GE(coinSkins, 3);
  EXPECT_GE(adSkins, 2);
}

TEST(ItemList, AWrongEntryIsReportedAndEndsTheList) {
  const nlohmann::json good = {{"id", 0}, {"price", 0}, {"icon", "art/a.png"}, {"disableIcon", "art/b.png"},
                               {"name", "/Shop/A"}};
  // Puts the good entry first and a changed copy second, so each error must name index 1. The
  // changes are applied after the id is set, which lets a case replace the id as well.
  auto second = [&](nlohmann::json changes) {
    nlohmann::json entry = good;
    entry["id"] = 1;
    entry.update(changes);
    return nlohmann::json{{"skinList", {good, entry}}};
  };
  // Each row breaks one rule. Ids must equal their position in the list, and a colour must be text
  // with a leading # and six hex digits, so the same colour given as a number is refused too.
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {second({{"price", -1}}), "/skinList/1/price: expected 0 or more coins"},
      {second({{"isAds", true}, {"totalAds", 0}}), "/skinList/1/totalAds: expected at least one ad"},
      {second({{"id", 5}}), "/skinList/1/id: expected 1, its position"},
      {second({{"type", 1}}), "/skinList/1/type: expected 0"},
      {second({{"price", "cheap"}}), "/skinList/1/price: expected a whole number"},
      {second({{"icon", "../x.png"}}), "/skinList/1/icon: expected a sprite path inside the assets"},
      {second({{"name", ""}}), "/skinList/1/name: expected the vocabulary key"},
      {second({{"armColor", "515F99"}}), "/skinList/1/armColor: expected a colour as #RRGGBB"},
      {second({{"armColor", "#515F9G"}}), "/skinList/1/armColor: expected a colour as #RRGGBB"},
      {second({{"armColor", 0x515F99}}), "/skinList/1/armColor: expected a colour as #RRGGBB"},
      {nlohmann::json{{"skinList", nlohmann::json::array()}}, "/skinList: expected at least skin 0"},
  };
  for (const auto& [doc, want] : cases) {
    SCOPED_TRACE(want);
    std::vector<std::string> errors;
    game::ItemList list;
    EXPECT_FALSE(game::ItemList::Read(doc, "skins.json", list, errors));
    // Exactly one error, because reading stops at the first wrong entry.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix, so the message may say more after the expected
    // part.
    EXPECT_EQ(errors[0].rfind("skins.json: " + want, 0), 0u) << errors[0];
    // One entry for the cases built by second, none for the empty list.
    EXPECT_LE(list.skinList.size(), 1u) << "the good first entry stays";
  }
}

}  // namespace
