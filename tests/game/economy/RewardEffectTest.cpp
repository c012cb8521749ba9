// Reward bursts and fireworks on a small canvas: clamps, the pool, the flight, real time.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/EffectManager.h"
#include "game/economy/RewardEffect.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::RewardEffect;

// The arguments are the progress, the start, the control point and the end. The curve has to meet
// both ends exactly and is only pulled towards the control point.
TEST(RewardFlight, IsAQuadraticBezierThroughTheControlPoint) {
  const Vec3 a{0, 0, 0}, b{100, 200, 0}, o{400, -40, 8};
  struct Case {
    float t;
    Vec3 expected;
  };
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0 + 50 + 100 = 150, y = 0 + 100 - 10 =
  // 90 and z = 0.25 * 8 = 2.
  for (const Case c : {Case{0, a}, Case{1, o}, Case{0.5f, {0.25f * 0 + 0.5f * 100 + 0.25f * 400, 0.5f * 200 - 0.25f * 40, 2}}}) {
    const Vec3 p = RewardEffect::CalculatePoint(c.t, a, b, o);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.t;
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.t;
  }
}

// Writes a small scene into a temporary directory and loads it through the engine, so the effects
// are wired by the same kind of scene data as in the game while the pool size, targets and sprites
// stay known to the tests.
class RewardEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    // Drops instances left by an earlier test, so that Instance() below can only find the objects
    // of the scene loaded here.
    engine::Instances::Clear();
    e.assetsDir = dir.path();
    // Ten pieces in the pool; the source at the bottom, the target near the top right.
    std::string pool;
    // The pieces start inactive, as idle pool members. Their anchors sit in the holder's lower
    // left corner, which is the origin Centre() measures from, so piece positions and centres can
    // be compared directly.
    for (int i = 0; i < 10; ++i)
      pool += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
              R"(", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}, {"type": "Image"}]})";
    // The numbers the tests rely on: one target, so only index 0 is valid; two sprites, so 0 and 1
    // are valid; 6 sparks in each of 2 bursts, so 12 in all. The piece template sits under an
    // inactive parent outside the holder and is not counted as a pool member.
    testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Source", "components": [{"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [100, 100]}]},
        {"name": "Target", "components": [{"type": "RectTransform", "anchoredPosition": [400, 800], "sizeDelta": [80, 80]}]},
        {"name": "Fireworks", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Spark", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Burst", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
            {"type": "FireworkBurst", "sparkTemplate": "Canvas/Fireworks/Spark", "count": 6, "bursts": 2}]}]},
        {"name": "Rewards", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "RewardEffect", "holderCoin": "Canvas/Rewards/Holder", "coinTemplate": "Canvas/Rewards/Template/Piece",
           "targets": ["Canvas/Target"], "sprites": ["art/icon_coin.png", "art/icon_gem.png"]}], "children": [
          {"name": "Template", "active": false, "children": [
            {"name": "Piece", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}, {"type": "Image"}]}]},
          {"name": "Holder", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
           "children": [)" + pool + R"(]}]}]},
      {"name": "Managers", "components": [{"type": "EffectManager", "fireworks2": ["Canvas/Fireworks/Burst"]}]}]})");
    e.SetBuildScenes({"scenes/Main.json"});
    ASSERT_TRUE(e.LoadScene(0));
    fx = RewardEffect::Instance();
    ASSERT_NE(fx, nullptr);
    source = Find("Canvas/Source");
  }
  // Runs before the members are destroyed, so the global preference pointer is cleared while the
  // store still exists.
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }
  engine::GameObject* Find(const std::string& path) const { return e.FindByPath(path); }
  engine::GameObject* Holder() const { return Find("Canvas/Rewards/Holder"); }
  // Idle pieces stay in the holder as inactive children, so the child count gives the pool size
  // and only the active flag tells which pieces are in use.
  int ActivePieces() const {
    int n = 0;
    for (engine::GameObject* c : Holder()->transform().children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
  // An object's centre in the holder's units, where the pieces fly.
  Vec3 Centre(const std::string& path) const {
    auto r = Find(path)->GetComponent<engine::RectTransform>()->GetCanvasRect();
    auto h = Holder()->GetComponent<engine::RectTransform>()->GetCanvasRect();
    return {r->centre().x - h->min.x, r->centre().y - h->min.y, 0};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }

  // Declared first and so destroyed last, after the engine that loads from it.
  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  RewardEffect* fx = nullptr;
  engine::GameObject* source = nullptr;
};

TEST_F(RewardEffectTest, ABurstLargerThanThePoolGrowsItAndThePiecesStay) {
  // The arguments these tests vary are the number of pieces (first), the target index (fourth),
  // the delay in seconds (fifth) and the sprite index (sixth). Fifteen pieces against a pool of
  // ten make the holder grow by five.
  fx->SetUp(15, source, true, 0, 0, 0, false);
  Frames(60);
  EXPECT_EQ(fx->poolSize(), 15u);
  EXPECT_EQ(Holder()->transform().childCount(), 15u);
  Frames(120);
  EXPECT_EQ(ActivePieces(), 0) << "every piece lands and goes";
  fx->SetUp(12, source, true, 0, 0, 1, false);
  Frames(60);
  EXPECT_EQ(fx->poolSize(), 15u) << "reused, not made again";
}

TEST_F(RewardEffectTest, OneBurstShowsAtMostTwentyPieces) {
  fx->SetUp(5000, source, true, 0, 0, 0, false);
  Frames(60);
  // The pool grows only to the clamp, not to the 5000 asked for. The active count is checked as an
  // upper limit, since pieces become inactive once they land.
  EXPECT_EQ(fx->poolSize(), static_cast<size_t>(RewardEffect::kMaxPieces));
  EXPECT_LE(ActivePieces(), RewardEffect::kMaxPieces);
}

TEST_F(RewardEffectTest, ASecondRewardDuringGenerationMakesNoSecondBurst) {
  // The half-second delay keeps the first request pending. isActive is set at once, before a piece
  // shows, and that is what turns the second request away. Eight pieces fit the pool of ten, so a
  // pool of 15 would betray an accepted second request.
  fx->SetUp(8, source, true, 0, 0.5f, 0, false);
  EXPECT_TRUE(fx->isActive);
  fx->SetUp(15, source, true, 0, 0, 0, false);
  Frames(45);
  EXPECT_EQ(fx->poolSize(), 10u) << "the second request (15 pieces) was dropped";
  EXPECT_EQ(ActivePieces(), 8);
}

TEST_F(RewardEffectTest, AnUnconfiguredTargetOrSpriteSkipsTheBurst) {
  // Each index is tried one past its end and at -1, while the other index stays valid.
  for (auto [target, sprite] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
    fx->SetUp(5, source, true, target, 0, sprite, false);
    EXPECT_FALSE(fx->isActive) << target << "/" << sprite;
    // Half a second of frames, to catch a piece that would appear late.
    Frames(30);
    EXPECT_EQ(ActivePieces(), 0) << target << "/" << sprite;
  }
  fx->SetUp(5, source, true, 0, 0, 0, false);
  EXPECT_TRUE(fx->isActive) << "a later good request still plays";
}

TEST_F(RewardEffectTest, PiecesFlyIntoTheTargetOnRealTimeWhileTheGameIsPaused) {
  e.SetTimeScale(0);
  fx->SetUp(6, source, true, 0, 0.25f, 0, false);
  // 10 frames are 0.17 s, inside the 0.25 s delay; with the next 30 the total is 0.67 s, and all
  // six pieces are out but none has landed yet.
  Frames(10);
  EXPECT_EQ(ActivePieces(), 0) << "still within the delay";
  Frames(30);
  EXPECT_EQ(ActivePieces(), 6);
  engine::GameObject* piece = Holder()->transform().GetChild(0);
  const Vec3 start = piece->transform().localPosition;
  const Vec3 target = Centre("Canvas/Target"), from = Centre("Canvas/Source");
  float closest = 1e9f;
  // The piece disappears when it lands, so its distance is sampled after every single frame and
  // the smallest one kept. The limit of 120 frames ends the loop if it never lands.
  for (int i = 0; i < 120 && piece->activeSelf(); ++i) {
    Frames(1);
    const Vec3 p = piece->transform().localPosition;
    closest = std::min(closest, std::hypot(p.x - target.x, p.y - target.y));
  }
  EXPECT_LT(std::hypot(start.x - from.x, start.y - from.y), 161.0f) << "popped out around the source";
  EXPECT_LT(closest, 1.0f) << "landed on the target";
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_FLOAT_EQ(piece->transform().localScale.x, 1) << "reset for the next burst";
  EXPECT_FALSE(fx->isActive);
}

TEST_F(RewardEffectTest, FireworksRunOnRealTimeAndStopWithTheirGroup) {
  e.SetTimeScale(0);
  game::EffectManager* effects = game::EffectManager::Instance();
  ASSERT_NE(effects, nullptr);
  engine::GameObject* burst = Find("Canvas/Fireworks/Burst");
  effects->PlayFireWork2();
  EXPECT_TRUE(burst->activeSelf());
  Frames(2);
  auto lit = [&] {
    int n = 0;
    for (engine::GameObject* c : burst->transform().children()) n += c->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(lit(), 6);
  // The first six sparks are still in use when the second burst starts, so it needs six more: 2 *
  // 6 = 12 children.
  Frames(30);
  EXPECT_EQ(burst->transform().childCount(), 12u) << "the second burst has its own sparks";
  Frames(90);
  EXPECT_EQ(lit(), 0) << "every spark has faded though the game is paused";
  effects->PlayFireWork2();
  Frames(1);
  // Stopped after one frame, in the middle of a burst: the group has to go dark at once, and the
  // replay must not have added to the 12 sparks.
  effects->StopFireWork2();
  EXPECT_FALSE(burst->activeSelf());
  EXPECT_EQ(burst->transform().childCount(), 12u) << "the sparks are reused";
}

}  // namespace
