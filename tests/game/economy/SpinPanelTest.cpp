// The lucky wheel's rules without the scene: the segment under the pointer, the four phases on a
// 60 fps frame clock, the prize file, the free spin's day and the stored prize.
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefInfo.h"
#include "game/economy/SpinLane.h"
#include "game/economy/SpinPanel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using engine::DateTime;
using game::Currency;
using game::RewardData;
using game::SpinPanel;

TEST(SpinPanelRules, TheSegmentUnderThePointer) {
  // With 8 segments each spans 45 degrees and is centred on a multiple of 45, so segment 0 runs
  // from 337.5 up to, but not including, 22.5. Angles wrap first: -30 becomes 330, which is
  // segment 7, and 810 is two turns plus 90, which is segment 2.
  const struct {
    float angle;
    int segment;
  } cases[] = {
      {0, 0},     {22.4f, 0}, {22.5f, 1}, {45, 1},    {337.4f, 7}, {337.5f, 0},
      {359.9f, 0}, {-10, 0},  {-30, 7},   {810, 2},   {-360, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SpinPanel::SegmentAt(c.angle, 8), c.segment) << c.angle;
}

// One spin played frame by frame at 60 fps: how many frames each phase takes.
struct Phases {
  int spinUp = 0, fullSpeed = 0, slowDown = 0, stop = 0;
  // Degrees turned in the first frame of the slow-down, where its curve starts.
  float firstSlowDownTurn = 0;
  float lastSlowDownSpeed = 0;
};

// Sets the spin's fields by hand and calls TurnStep itself, so no engine frame runs and the phases
// can be counted exactly. Returns when TurnStep reports the stop.
Phases Play(float fullSpeedSeconds, float rate) {
  engine::Engine e;
  engine::GameObject* g = e.CreateGameObject("Wheel");
  auto* wheel = g->AddComponent<SpinPanel>();
  wheel->isSpinning = true;
  wheel->check2Timer = fullSpeedSeconds;
  wheel->rate = rate;
  Phases p;
  const float dt = 1.0f / 60;
  // A limit of 3600 frames, a minute of play, so a wheel that never stops fails the test instead
  // of hanging it.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    // The flags are read before the step, because TurnStep may change them; a frame counts for the
    // phase it began in. The flags build up: none is the spin-up, check3 alone is full speed,
    // check2 added is the slow-down, and check marks the final stop.
    const bool spinUp = !wheel->check3, slowDown = wheel->check3 && wheel->check2 && !wheel->check;
    const bool fullSpeed = wheel->check3 && !wheel->check2 && !wheel->check;
    const bool stopping = wheel->check;
    const bool stopped = wheel->TurnStep(dt);
    if (spinUp) ++p.spinUp;
    if (fullSpeed) ++p.fullSpeed;
    if (slowDown) {
      if (p.slowDown++ == 0) p.firstSlowDownTurn = wheel->velocity.z;
      p.lastSlowDownSpeed = wheel->velocity.z;
    }
    if (stopping) ++p.stop;
    if (stopped) {
      EXPECT_FALSE(wheel->isSpinning);
      return p;
    }
  }
  ADD_FAILURE() << "the wheel never stopped";
  return p;
}

TEST(SpinPanelRules, ThePhasesOnA60FpsFrameClock) {
  for (float rate : {0.85f, 1.0f, 1.1f}) {
    for (float fullSpeed : {1.0f, 2.5f}) {
      SCOPED_TRACE(testing::Message() << "rate " << rate << ", full speed " << fullSpeed << " s");
      // The rate stretches only the slow-down: at 1.0 it takes about (3.33 - 0.1) * 60 = 194
      // frames, at 0.85 about 228. The spin-up stays at 30 frames, and full speed follows its own
      // timer, 150 frames for 2.5 s.
      const Phases p = Play(fullSpeed, rate);
      EXPECT_EQ(p.spinUp, 30) << "full speed on the 30th frame";
      EXPECT_NEAR(p.fullSpeed, fullSpeed * 60, 1);
      EXPECT_FLOAT_EQ(p.firstSlowDownTurn, 30) << "the curve starts at 3 / (1.1 - 1) degrees";
      // x runs from 1.1 until the speed drops below 0.9 (x past 1 + 3 / 0.9); the frame that finds
      // it below turns once more before the stop.
      EXPECT_NEAR(p.slowDown - 1, (3.0f / 0.9f - 0.1f) / rate * 60, 1.01);
      EXPECT_LT(p.lastSlowDownSpeed, 0.9f);
      // The stop lasts about as many seconds as the last speed's value: a speed of 0.88 gives
      // 52.8, so 53 frames, give or take one.
      EXPECT_NEAR(p.stop, std::ceil(p.lastSlowDownSpeed * 60), 1);
      EXPECT_LE(p.stop, 55) << "the final stop lasts at most 0.9 s";
    }
  }
}

// Repeats one prize, so a document is wrong either in its count or in the same way in every entry,
// and the first error is at index 0.
nlohmann::json Prizes(int count, const nlohmann::json& each) {
  nlohmann::json doc = {{"prizes", nlohmann::json::array()}};
  for (int i = 0; i < count; ++i) doc["prizes"].push_back(each);
  return doc;
}

TEST(SpinPanelRules, ThePrizeFileHoldsExactlyEightValidPrizes) {
  std::vector<RewardData> prizes;
  std::string error;
  ASSERT_TRUE(SpinPanel::LoadPrizeFile(testsupport::AssetsDir(), "config/wheel.json", prizes, error)) << error;
  ASSERT_EQ(prizes.size(), 8u);
  for (const RewardData& p : prizes) {
    EXPECT_GE(p.amount, 1);
    EXPECT_FALSE(p.icon.empty());
  }

  // A valid prize, so the documents with 7 and 9 of them can be refused only for their number.
  const nlohmann::json gold = {{"currency", "Gold"}, {"amount", 50}};
  // Each row has one fault and a piece of the message that must name it. For a skin prize the
  // amount is the skin's index, which is why 0 is refused there for a reason of its own.
  const struct {
    nlohmann::json doc;
    const char* says;
  } bad[] = {
      {nlohmann::json::object(), "needs \"prizes\""},
      {Prizes(7, gold), "holds 7 prizes; the wheel has exactly 8"},
      {Prizes(9, gold), "holds 9 prizes"},
      {Prizes(8, {{"currency", "Coin"}, {"amount", 5}}), "/prizes/0/currency: \"Coin\" is not"},
      {Prizes(8, {{"amount", 5}}), "/prizes/0: needs \"currency\""},
      {Prizes(8, {{"currency", "Gem"}, {"amount", 0}}), "/prizes/0/amount"},
      {Prizes(8, {{"currency", "Skin"}, {"amount", 0}}), "skin 0 is every player's own"},
      {Prizes(8, {{"currency", "Hint"}, {"amount", 1}, {"icon", 3}}), "/prizes/0/icon"},
  };
  for (const auto& c : bad) {
    // Starts with one entry, so a reader that clears the list or adds to it before refusing the
    // file is noticed.
    std::vector<RewardData> out = {RewardData{}};
    EXPECT_FALSE(SpinPanel::ReadPrizes(c.doc, "wheel.json", out, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(out.size(), 1u) << "nothing is taken from a refused file";
  }
}

// Runs the stored side of the wheel on an in-memory store and a wall clock held at now, so stamps
// and countdowns come out to the exact second.
class SpinPanelStore : public testing::Test {
 protected:
  // Real time that stays at 0, so the clock does not move on while a test runs.
  static double FakeReal() { return 0; }
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    engine::WallClock::SetRealTimeSource(&FakeReal);
    engine::WallClock::Set(now);
  }
  void TearDown() override {
    engine::WallClock::SetRealTimeSource(nullptr);
    engine::SetPrefs(nullptr);
  }
  // The default tells a missing key apart from an empty stored text.
  std::string Stored(const char* key) { return store->GetString(key, "(absent)"); }

  const DateTime now = DateTime::FromLocal(2024, 3, 5, 12, 0, 0);
  std::unique_ptr<engine::PrefStore> store;
};

TEST_F(SpinPanelStore, TheFreeSpinComesADayAfterTheLastOne) {
  const struct {
    const char* name;
    const char* stored;  // nullptr: absent
    bool ready;
    const char* afterwards;  // the stamp left stored
    const char* countdown;
  } cases[] = {
      {"a new player", nullptr, true, "2024-03-04T12:00:00", ""},
      {"23 h 59 min after", "2024-03-04T12:01:00", false, "2024-03-04T12:01:00", "Free spin in\n00:01:00"},
      {"a day after", "2024-03-04T12:00:00", true, "2024-03-04T12:00:00", ""},
      {"a minute ago", "2024-03-05T11:59:00", false, "2024-03-05T11:59:00", "Free spin in\n23:59:00"},
      // The clock went back: a day from now at most, never a year.
      {"a stamp a year ahead", "2025-03-05T12:00:00", false, "2024-03-05T12:00:00", "Free spin in\n24:00:00"},
      {"a stamp that does not read", "soon", true, "2024-03-04T12:00:00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->DeleteAll();
    if (c.stored) store->SetString("LastSpinTime", c.stored);
    // Comes first on purpose: the next line checks that this call alone has already corrected the
    // stored stamp.
    EXPECT_EQ(SpinPanel::FreeSpinReady(now), c.ready);
    EXPECT_EQ(Stored("LastSpinTime"), c.afterwards);
    // The countdown is given the time passed since the last spin and is empty once that reaches a
    // day.
    EXPECT_EQ(SpinPanel::CountdownText(now - SpinPanel::LastSpinTime(now)), c.countdown);
  }
}

TEST_F(SpinPanelStore, AStoredPrizePaysAndAFreeSpinStampsWithIt) {
  const struct {
    const char* name;
    RewardData prize;
    bool free;
    const char* key;
    int32_t value;
    const char* stamp;
  } cases[] = {
      {"free coins", {50, Currency::Gold, {}, 0}, true, "Coin", 50, "2024-03-05T12:00:00"},
      {"ad gems", {5, Currency::Gem, {}, 0}, false, "Gem", 5, "(absent)"},
      {"free hints", {2, Currency::Hint, {}, 0}, true, "Hint", 3, "2024-03-05T12:00:00"},
      {"an unowned skin", {2, Currency::Skin, {}, 0}, true, "Lock_0_2", 1, "2024-03-05T12:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->DeleteAll();
    SpinPanel::StorePrize(c.prize, c.free, now);
    // The default of -1 matches no expected value, so a key that was never written cannot pass.
    EXPECT_EQ(store->GetInt(c.key, -1), c.value);
    EXPECT_EQ(Stored("LastSpinTime"), c.stamp);
  }
}

TEST_F(SpinPanelStore, AnOwnedSkinPrizeBecomesAThousandCoinsOnItsLane) {
  engine::Engine e;
  engine::GameObject* g = e.CreateGameObject("Wheel");
  auto* wheel = g->AddComponent<SpinPanel>();
  wheel->coinSprite = engine::AssetPath{"art/icon_coin.png"};
  wheel->rewardDatas = {{2, Currency::Skin, {"art/spin_hero.png"}, 0}, {3, Currency::Skin, {"art/spin_hero.png"}, 0}};
  // Has to come before SetItem, which looks at what is owned when it fills the lanes. Skin 2 is
  // owned and turns into coins; skin 3 is not.
  game::PrefInfo::SetUnlocked(2, true, 0);
  wheel->SetItem();
  int coins = 0, skins = 0;
  // Looks prizes up by currency rather than by position, so the check does not depend on their
  // order.
  for (const RewardData& p : wheel->rewardDatas) {
    if (p.currency == Currency::Gold) {
      ++coins;
      EXPECT_EQ(p.amount, 1000);
      EXPECT_EQ(p.icon.path, "art/icon_coin.png");
      EXPECT_EQ(game::SpinLane::LaneText(p), "+1000");
    }
    if (p.currency == Currency::Skin) {
      ++skins;
      EXPECT_EQ(p.amount, 3) << "the skin not yet owned stays a skin";
      EXPECT_EQ(game::SpinLane::LaneText(p), "Free hero");
    }
  }
  // The checks in the loop run only for currencies that are present, so the counts prove that both
  // kinds were really there.
  EXPECT_EQ(coins, 1);
  EXPECT_EQ(skins, 1);
}

}  // namespace
