// The end of a won job: what came home drops into the thief's bag and his own arm replaces the
// stretching one, then his win pose starts. A small scene: the thief's real skeleton, the arm rig,
// a piece of loot, and a rope hook's holder.
#include "game/thief/StowLoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PrefStore.h"
#include "game/level/AnimControll.h"
#include "game/thief/Grab.h"
#include "tests/game/thief/Finger.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

const std::vector<std::string> kArmSlots = {"r_arm_upper", "r_arm_lower", "r_hand"};

class StowLootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = testsupport::AssetsDir();
    thieftest::MakeLevelCamera(e);
  }
  // A fresh thief, arm and loot (a table's earlier rows leave theirs aside).
  void Build() {
    stowedAt.clear();
    thief = e.CreateGameObject("Thief");
    thief->transform().localPosition = {-1.6f, -3.2f, 0};
    thief->transform().localScale = {0.55f, 0.55f, 1};
    auto* skeleton = thief->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData = {"skeletons/thief.json"};
    skeleton->animationName = "idle";
    body = thief->AddComponent<engine::SkeletonRenderer>();
    body->hiddenSlots = kArmSlots;
    body->hiddenSlots.push_back("eyes");  // hidden by someone else: stays hidden
    ani = thief->AddComponent<game::AnimControll>();
    GameObject* shoulder = e.CreateGameObject("Shoulder", thief);
    GameObject* home = e.CreateGameObject("Home");
    home->transform().SetPosition({-1.1f, -2.6f, 0});
    rig = thieftest::MakeArm(e, shoulder, home);
    loot = e.CreateGameObject("Diamond");
    loot->transform().SetPosition({2, 1, 0});
    grab = loot->AddComponent<game::HandGrap>();
    stow = thief->AddComponent<game::StowLoot>();
    stow->ani = ani;
    stow->body = body;
    stow->showSlots = kArmSlots;
    stow->onStowed.AddListener([this] { stowedAt.push_back(e.time()); });
    thieftest::Frames(e, 1);
  }
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }
  Vec3 Bag() { return ani->GetBonePos("bag"); }

  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  GameObject* thief = nullptr;
  GameObject* loot = nullptr;
  engine::SkeletonRenderer* body = nullptr;
  game::AnimControll* ani = nullptr;
  game::HandGrap* grab = nullptr;
  game::StowLoot* stow = nullptr;
  thieftest::Arm rig{};
  std::vector<double> stowedAt;
};

TEST_F(StowLootTest, WhatTheHandBroughtHomeGoesInTheBagAndTheThiefGetsHisArmBack) {
  // The three ways a hand level is won: the loot carried home, the thief flown to it, a touch.
  struct Case {
    const char* name;
    bool carried, reverse, touchOnly;
    bool stowed;  // the loot ends in the bag
  };
  const Case cases[] = {{"carried home", true, false, false, true},
                        {"flown to", false, true, false, true},
                        {"only touched", false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    stow->hand = rig.ctrl;
    rig.ctrl->reverse = c.reverse;
    rig.ctrl->TouchOnly = c.touchOnly;
    if (c.carried) loot->transform().SetParent(rig.hand, true);
    else rig.ctrl->stealObj = grab;
    const Vec3 lootAt = loot->transform().position();

    stow->Stow();
    EXPECT_FALSE(rig.hand->activeSelf()) << "the stretching hand is put away at once";
    EXPECT_FALSE(rig.arm->GetComponent<engine::LineRenderer>()->enabled());
    EXPECT_EQ(body->hiddenSlots, std::vector<std::string>{"eyes"}) << "his own arm shows again";
    EXPECT_EQ(loot->activeInHierarchy(), true) << "the loot stays on screen on its way";

    thieftest::Frames(e, 5);  // 0.1 s of the 0.3
    if (c.stowed) {
      EXPECT_TRUE(stowedAt.empty()) << "the pose waits for the bag";
    }
    thieftest::Frames(e, 12);
    ASSERT_EQ(stowedAt.size(), 1u);
    if (c.stowed) {
      EXPECT_FALSE(loot->activeSelf());
      EXPECT_NEAR((loot->transform().position() - Bag()).Length(), 0, 0.05);
      EXPECT_LT(loot->transform().localScale.x * 0.55f, 0.5f) << "it shrinks into the bag (the thief is 0.55)";
    } else {
      EXPECT_TRUE(loot->activeSelf()) << "a touched button stays where it is";
      EXPECT_NEAR((loot->transform().position() - lootAt).Length(), 0, 1e-4);
    }
  }
}

TEST_F(StowLootTest, WhatTheHookCarriesGoesInTheBag) {
  Build();
  GameObject* holder = e.CreateGameObject("Holder");
  holder->transform().SetPosition({-0.9f, -2.7f, 0});
  loot->transform().SetParent(holder, false);
  stow->holder = holder;
  stow->showSlots.clear();
  stow->Stow();
  thieftest::Frames(e, 17);
  ASSERT_EQ(stowedAt.size(), 1u);
  EXPECT_FALSE(loot->activeSelf());
  EXPECT_NEAR((loot->transform().position() - Bag()).Length(), 0, 0.05);
}

TEST_F(StowLootTest, ASecondWinCallStowsNothingMoreAndPosesOnce) {
  // A level's win sequence runs its first actions for every win call.
  Build();
  stow->hand = rig.ctrl;
  loot->transform().SetParent(rig.hand, true);
  stow->Stow();
  thieftest::Frames(e, 5);
  stow->Stow();
  thieftest::Frames(e, 30);
  EXPECT_EQ(stowedAt.size(), 1u);
}

}  // namespace
