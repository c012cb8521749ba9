// The seven-day calendar in the shipped main scene: its looks for each stored state at start, and
// the doubling of a claim.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/localization/Localization.h"
#include "game/services/MasterControl.h"
#include "tests/support/TestSupport.h"
#include "tests/game/MainScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using engine::DateTime;
using game::DailyRewardManager;

// Noon on the 5th. Stamps in the tests are placed around it: 20:00 on the 4th is just 16 hours
// earlier but counts as another day, because the calendar goes by the date and not by elapsed
// hours.
const char* kNow = "2024-03-05T12:00:00";

// Starting the scene is a separate step, since the calendar sets up its looks from the stored
// state at start and a test must seed that state beforehand.
class DailyRewardManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    // The zone is set before this because the text is read as local time.
    engine::WallClock::Set(*DateTime::ParseLocalText(kNow));
  }
  void Start() {
    ASSERT_TRUE(gametest::StartMainScene(e));
    e->Frame(1.0 / 60);
    manager = DailyRewardManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    gametest::StopMainScene(e);
    // The fixed clock is global, so it is released here; otherwise later tests in the same process
    // would still see kNow.
    engine::WallClock::UseSystem();
  }

  // Each tile as one letter: T today's (glowing), D claimed (ticked), t still to come.
  std::string Tiles() {
    std::string out;
    for (const auto& h : manager->groupRewardList) {
      game::UIDailyBtnGroup* tile = h.Get();
      // Glow, tick and sprite must all agree before a tile gets its letter. Any mixture, such as a
      // ticked tile that still has today's sprite, becomes '?' and fails the comparison with the
      // expected string.
      const std::string sprite = tile->dayImg->sprite.path;
      const bool glow = tile->anim->activeSelf(), tick = tile->tickComplete->activeSelf();
      if (glow && !tick && sprite == tile->todaySprite.path) out += 'T';
      else if (!glow && tick && sprite == tile->doneSprite.path) out += 'D';
      else if (!glow && !tick && sprite == tile->tomorrowSprite.path) out += 't';
      else out += '?';
    }
    return out;
  }
  // The calendar's keys and the hints, as stored.
  std::string CalendarKeys() {
    // Keys that are absent are left out rather than shown with a default, so a default written by
    // mistake changes the text. A seeded state reads like
    // "CurrentDailyIndex=3;LastDayLogin=2024-03-04T20:00:00;".
    std::string out;
    for (const char* key : {"CurrentDailyIndex", "LastDayLogin", "Complete7Day", "DayClaimed", "Hint"})
      if (auto v = store->Get(key)) out += std::string(key) + "=" + std::visit([](const auto& x) {
        // The stored value is a variant. Strings are taken as they are and the numeric kinds go
        // through to_string, which does not accept a string.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return x;
        else return std::to_string(x);
      }, *v) + ";";
    return out;
  }
  // Also checks that the button's picture matches its state, so a button that can be pressed but
  // looks claimed fails here.
  bool Claimable() {
    engine::Button* b = manager->clampBtn.Get();
    EXPECT_EQ(b->graphic()->sprite, b->interactable ? manager->normalSprite : manager->claimedSprite);
    return b->interactable;
  }
  // The notice and the two gift pictures must agree: haveGift goes with the notice, noGift
  // replaces it.
  bool Noticed() {
    const bool shown = manager->notiClaimReward->activeSelf();
    EXPECT_EQ(manager->haveGift->activeSelf(), shown);
    EXPECT_EQ(manager->noGift->activeSelf(), !shown);
    return shown;
  }

  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::Engine> e;
  DailyRewardManager* manager = nullptr;
};

TEST_F(DailyRewardManagerTest, TheCalendarLooksFollowTheStoredStateAtStart) {
  struct Case {
    const char* what;
    std::function<void(engine::PrefStore&)> seed;
    const char* tiles;
    bool claimable;
  };
  const Case cases[] = {
      {"a new player", [](engine::PrefStore&) {}, "Tttttt" "t", true},
      {"a later day", [](engine::PrefStore& s) {
         // The index counts days already claimed, so 3 means three ticks, with the fourth tile as
         // today's.
         s.SetInt("CurrentDailyIndex", 3);
         s.SetString("LastDayLogin", "2024-03-04T20:00:00");
       }, "DDDTttt", true},
      {"claimed today", [](engine::PrefStore& s) {
         // The same index with a claim from this morning: no tile glows, and the fourth waits for
         // another date.
         s.SetInt("CurrentDailyIndex", 3);
         s.SetString("LastDayLogin", "2024-03-05T08:00:00");
       }, "DDDtttt", false},
      {"the same day of the next month counts as the same day", [](engine::PrefStore& s) {
         s.SetInt("CurrentDailyIndex", 2);
         s.SetString("LastDayLogin", "2024-02-05T08:00:00");
       }, "DDttttt", false},
      {"the week completed today", [](engine::PrefStore& s) {
         // No index is stored here. The completed flag alone ticks all seven tiles for the rest of
         // the day.
         s.SetInt("Complete7Day", 1);
         s.SetString("LastDayLogin", "2024-03-05T07:00:00");
       }, "DDDDDDD", false},
      {"the week completed yesterday", [](engine::PrefStore& s) {
         // On a later date the completed flag no longer holds the ticks, and the first tile is on
         // offer again. The flag itself stays stored, because looking writes nothing.
         s.SetInt("Complete7Day", 1);
         s.SetString("LastDayLogin", "2024-03-04T07:00:00");
       }, "Tttttt" "t", true},
      {"a day that is no day counts as the first", [](engine::PrefStore& s) {
         // Valid indexes run from 0 to 6. With 7 the calendar shows the first day, and it can be
         // claimed even though the stored claim is from today.
         s.SetInt("CurrentDailyIndex", 7);
         s.SetString("LastDayLogin", "2024-03-05T07:00:00");
       }, "Tttttt" "t", true},
      {"a claim moment that cannot be read counts as absent", [](engine::PrefStore& s) {
         // The index is still used, so two tiles stay ticked; just the moment is dropped, which
         // leaves the third day open.
         s.SetInt("CurrentDailyIndex", 2);
         s.SetString("LastDayLogin", "Tuesday, 5 March 2024");
       }, "DDTtttt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest has already run SetUp once, so each row closes that state and begins with an
    // empty store. On the first row no scene has been started and e is still empty when it is
    // stopped.
    TearDown();
    SetUp();
    c.seed(*store);
    // Taken after seeding and before the scene starts, so anything written during startup shows up
    // as a difference.
    const std::string before = CalendarKeys();
    Start();
    EXPECT_EQ(Tiles(), c.tiles);
    EXPECT_EQ(Claimable(), c.claimable);
    EXPECT_EQ(Noticed(), c.claimable);
    EXPECT_FALSE(manager->x2RewardBtn->gameObject()->activeSelf()) << "no doubling at start";
    EXPECT_EQ(CalendarKeys(), before) << "looking stores nothing";
  }
}

TEST_F(DailyRewardManagerTest, DoublingATwoHintDayPaysFourMoreOnceAndAFailedAdNothing) {
  store->SetInt("CurrentDailyIndex", 2);
  store->SetString("LastDayLogin", "2024-03-04T20:00:00");
  store->SetInt("Hint", 0);
  Start();
  // The amounts below depend on this value from the scene. If the third day's gift changes, the
  // test stops here instead of failing on the sums.
  ASSERT_EQ(manager->dailyGiftsList[2].amount, 2);
  manager->OnClickClaimBtn();
  EXPECT_EQ(Tiles(), "DDDtttt");
  EXPECT_EQ(store->GetInt("Hint"), 2);
  EXPECT_EQ(store->GetInt("CurrentDailyIndex"), 3);
  EXPECT_TRUE(manager->x2RewardBtn->gameObject()->activeSelf());

  // Without the hub no ad can be shown: the offer stays and nothing is paid.
  manager->OnClickX2RewardBtn();
  EXPECT_EQ(store->GetInt("Hint"), 2);
  EXPECT_TRUE(manager->x2RewardBtn->gameObject()->activeSelf());

  engine::GameObject* hub = e->CreateGameObject("Hub");
  // Rewarded offers granted at once.
  hub->AddComponent<game::MasterControl>()->adsState = game::AdsState::UnlockAll;
  // The day paid 2, and the doubling adds twice that amount: 2 + 4 = 6.
  manager->OnClickX2RewardBtn();
  EXPECT_EQ(store->GetInt("Hint"), 6) << "three times the day in all";
  EXPECT_EQ(game::CoinManager::Instance()->currentHint, 6);
  EXPECT_FALSE(manager->x2RewardBtn->gameObject()->activeSelf());
  // Calls the reward handler directly, as if a second grant had arrived after the offer was
  // closed.
  manager->OnX2Reward();
  EXPECT_EQ(store->GetInt("Hint"), 6) << "a late second reward pays nothing more";
  EXPECT_EQ(store->GetInt("CurrentDailyIndex"), 3) << "doubling never moves the calendar";
}

}  // namespace
