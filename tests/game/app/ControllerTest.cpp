/*
 * Checks the Controller, the MixArray shuffle and the GameLogic dispatcher on engines built in the
 * test, with no scene file loaded. The Controller does its start work while the component is being
 * added, so the fixture first installs an in-memory preference store and a level manager, and a
 * test then reads the effects through PrefInfo or the store. The shuffle tests copy and put back
 * the state of one shared generator. The GameLogic tests make their own engine and step it with
 * Frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "game/app/Controller.h"
#include "game/app/GameLogic.h"
#include "game/common/MixArray.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/services/MasterControl.h"

#include <gtest/gtest.h>

#include <numeric>

using game::Controller;
using game::GameMode;
using game::PrefInfo;

namespace {


class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetPrefs takes a bare pointer, so the fixture owns the store and must keep it until TearDown
    // has unset it.
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    levels = engine.CreateGameObject("Levels")->AddComponent<game::LevelManager>();
    levels->totalLevels = {180, 180, 180, 180};
    auto* gc = engine.CreateGameObject("Game")->AddComponent<game::GameController>();
    gc->levelManager = levels;
  }
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }
  // The start work is done when this returns; the tests read its results without running a frame.
  Controller* MakeController() { return engine.CreateGameObject("Managers")->AddComponent<Controller>(); }

  std::unique_ptr<engine::PrefStore> store;
  engine::Engine engine;
  game::LevelManager* levels = nullptr;
};

TEST_F(ControllerTest, FirstStartSeedsTheIQOnceFromTheUnlockedLevels) {
  Controller* c = MakeController();
  EXPECT_EQ(Controller::Instance(), c);
  EXPECT_EQ(store->GetInt("IQTest"), 1);
  float iq = PrefInfo::GetIQ();
  EXPECT_GE(iq, 80.35f);
  EXPECT_LE(iq, 80.45f);
  EXPECT_EQ(engine.targetFrameRate, 60);

  // A second controller leaves the first in place and touches nothing.
  engine.targetFrameRate = 30;
  Controller* second = MakeController();
  EXPECT_EQ(Controller::Instance(), c);
  EXPECT_NE(second, c);
  // The rate was set to 30 just above, so 60 here means a second controller sets the frame rate
  // again, while the IQ below is not seeded again.
  EXPECT_EQ(engine.targetFrameRate, 60);
  EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), iq);
}

TEST_F(ControllerTest, SeedIQStaysInsideItsBands) {
  struct Case {
    int unlocked;
    float low, high;
  };
  // The first 99 levels add 0.35 to 0.45 each, the next 100 add 0.15 to 0.25, and those beyond add
  // 0.05 to 0.1. For 250 levels that is 99, 100 and 51 levels, so the result lies between 132.2
  // and 154.65.
  const Case cases[] = {
      {0, 80.0f, 80.0f},
      {1, 80.35f, 80.45f},
      {99, 80 + 99 * 0.35f, 80 + 99 * 0.45f},
      {250, 80 + 99 * 0.35f + 100 * 0.15f + 51 * 0.05f, 80 + 99 * 0.45f + 100 * 0.25f + 51 * 0.1f},
  };
  for (const Case& k : cases) {
    for (int run = 0; run < 20; ++run) {
      float iq = Controller::SeedIQ(k.unlocked);
      EXPECT_GE(iq, k.low - 1e-3f) << k.unlocked;
      EXPECT_LE(iq, k.high + 1e-3f) << k.unlocked;
    }
  }
}

TEST_F(ControllerTest, UnlockAllOverwritesTheBalancesAtEveryStart) {
  auto* hub = engine.CreateGameObject("Hub")->AddComponent<game::MasterControl>();
  PrefInfo::SetCoin(7);
  MakeController();
  EXPECT_EQ(PrefInfo::GetCoin(), 7) << "production keeps the balances";

  hub->adsState = game::AdsState::UnlockAll;
  // A new controller gives way to a living one, so the old one has to go first; the frame after
  // Destroy lets the removal finish.
  engine.Destroy(Controller::Instance()->gameObject());
  engine.Frame(1.0 / 60);
  MakeController();
  EXPECT_EQ(PrefInfo::GetCoin(), 50000);
  EXPECT_EQ(PrefInfo::GetGem(), 5000);
  EXPECT_EQ(PrefInfo::TotalHint(), 500);
}

TEST_F(ControllerTest, ChallengeModesOpenTenLevelsPerPassedThreshold) {
  Controller* c = MakeController();
  struct Case {
    GameMode mode;
    int unlockedMain;
    int expected;
  };
  // A threshold counts once the unlocked level is above it: Mode1 has one at 15, so 15 opens
  // nothing and 16 opens ten. Passing the next one, 20, makes it twenty at 21. At 900 the answer
  // is still the mode's 180 levels.
  const Case cases[] = {
      {GameMode::Mode1, 15, 0},  {GameMode::Mode1, 16, 10}, {GameMode::Mode1, 21, 20},
      {GameMode::Mode1, 46, 30}, {GameMode::Mode1, 261, 180}, {GameMode::Mode1, 900, 180},
      {GameMode::Mode2, 25, 0},  {GameMode::Mode2, 26, 10}, {GameMode::Mode3, 36, 10},
      {GameMode::Mode3, 281, 180}, {GameMode::Mode0, 5, 180},  // the main mode answers its level count
  };
  for (const Case& k : cases) {
    PrefInfo::SetTotalUnlockedLevel(k.unlockedMain, GameMode::Mode0);
    EXPECT_EQ(c->GetMaxLevel(k.mode), k.expected) << game::ToString(k.mode) << " at " << k.unlockedMain;
  }
  levels->totalLevels = {15, 15, 15, 15};
  PrefInfo::SetTotalUnlockedLevel(261, GameMode::Mode0);
  EXPECT_EQ(c->GetMaxLevel(GameMode::Mode1), 15) << "never more than the mode has";
}

TEST_F(ControllerTest, UnlockThresholdsAnswerTheirRowAndPairPosition) {
  struct Case {
    int level;
    int row;
    bool isFirst;
  };
  // Rows 0, 1 and 2 stand for Mode1, Mode2 and Mode3, and -1 means the level is no threshold.
  // Levels 15 and 20 form a pair in row 0, so only 15 answers isFirst true.
  const Case cases[] = {{20, 0, false}, {25, 1, true}, {21, -1, false}, {15, 0, true}, {280, 2, false}, {1000, -1, false}};
  for (const Case& k : cases) {
    // Starting from the opposite of the expected value proves that the call writes the flag, even
    // when it answers -1.
    bool isFirst = !k.isFirst;
    EXPECT_EQ(Controller::IsAtUnlockLevel(k.level, isFirst), k.row) << k.level;
    EXPECT_EQ(isFirst, k.isFirst) << k.level;
  }
}

TEST_F(ControllerTest, ModeNamesAreFixed) {
  EXPECT_EQ(Controller::MODE_NAMES[0], "RUVOZ ORID");
  EXPECT_EQ(Controller::MODE_NAMES[3], "RUD IVUDIZO");
  EXPECT_EQ(game::ToString(GameMode::Mode2), "Mode2");
}

TEST(MixArray, ShuffleIsAPermutationAndShortArraysDrawNothing) {
  for (size_t n : {size_t{0}, size_t{1}}) {
    std::vector<int> a(n, 7);
    auto before = game::MixArray::rng().generator();
    game::MixArray::Shuffle(a);
    EXPECT_TRUE(before == game::MixArray::rng().generator()) << "no draw for length " << n;
  }
  std::vector<int> a(273);
  std::iota(a.begin(), a.end(), 1);
  game::MixArray::Shuffle(a);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 273; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i + 1);
  EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));

  // From the same generator state the same order comes out.
  auto state = game::MixArray::rng().generator();
  std::vector<int> b(50), c(50);
  std::iota(b.begin(), b.end(), 0);
  c = b;
  game::MixArray::Shuffle(b);
  // Putting the copied state back makes the second shuffle repeat the draws of the first.
  game::MixArray::rng().generator() = state;
  game::MixArray::Shuffle(c);
  EXPECT_EQ(b, c);
}

class Counter : public game::IUpdateable {
 public:
  int calls = 0;
  float last = 0;
  void OnUpdate(float dt) override {
    ++calls;
    last = dt;
  }
};

TEST(GameLogic, RegistersOnceCallsEveryFrameAndIsMadeOnDemand) {
  engine::Engine e;
  game::GameLogic* logic = game::GameLogic::Instance();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->gameObject()->name, "GameLogic");
  EXPECT_EQ(logic->gameObject()->scene(), &e.persistentScene()) << "kept across scene loads";
  EXPECT_EQ(game::GameLogic::Instance(), logic);

  Counter a, b;
  logic->RegisterUpdateableObject(&a);
  logic->RegisterUpdateableObject(&a);
  logic->DeregisterUpdateableObject(&b);  // never registered: nothing changes
  EXPECT_EQ(logic->updateableObjects().size(), 1u);
  e.Frame(1.0 / 60);
  e.Frame(1.0 / 60);
  EXPECT_EQ(a.calls, 2);
  EXPECT_FLOAT_EQ(a.last, 1.0f / 60);
  logic->DeregisterUpdateableObject(&a);
  e.Frame(1.0 / 60);
  EXPECT_EQ(a.calls, 2);
}

TEST(GameLogic, DuplicatesAreAllReplacedByOneFreshObject) {
  engine::Engine e;
  auto* one = e.CreateGameObject("A")->AddComponent<game::GameLogic>();
  auto* two = e.CreateGameObject("B")->AddComponent<game::GameLogic>();
  // With no instance recorded, Instance() has to look for existing components. It finds two, marks
  // both objects for destruction and makes a new one instead of choosing between them.
  game::GameLogic::SetInstance(nullptr);
  game::GameLogic* made = game::GameLogic::Instance();
  EXPECT_NE(made, one);
  EXPECT_NE(made, two);
  // No frame has run since the marking, so the old pointers can still be read here.
  EXPECT_TRUE(one->gameObject()->IsMarkedForDestruction());
  EXPECT_TRUE(two->gameObject()->IsMarkedForDestruction());
}

}  // namespace
