// Tweens: easing, landing on the target with one completion call, killing, and tweens whose
// object goes away.
#include "engine/anim/Tween.h"
#include "tests/engine/anim/AnimFixtures.h"

using animtest::AnimTest;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec3;

namespace {

// Each index is cast straight to an Ease, so the enum values must run from 0 in the same order as
// the names. The comparisons are exact because an end value that is slightly off would leave a
// tween beside its target.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (size_t i = 0; i < engine::EnumNames<Ease>::names.size(); ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_EQ(engine::EaseValue(e, 0), 0) << engine::EnumNames<Ease>::names[i];
    EXPECT_EQ(engine::EaseValue(e, 1), 1) << engine::EnumNames<Ease>::names[i];
    EXPECT_EQ(engine::EaseValue(e, 1.5f), 1) << "held past the end: " << engine::EnumNames<Ease>::names[i];
  }
}

TEST(Ease, ShapesBetweenTheEnds) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Easing may leave the 0..1 range between its ends: InBack at 0.5 is 2.70158 * 0.125 - 1.70158 *
  // 0.25 = -0.0876975. InOutQuad at 0.75 mirrors its first half: 1 - 2 * 0.25^2 = 0.875.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutCubic, 0.5f, 0.875f},
  };
  for (const auto& c : cases) EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, engine::EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.09f) << "OutBack overshoots before it settles";
}

class TweenTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    Frames(1);  // past the first frame, which has no time
  }
};

TEST_F(TweenTest, TweensLandOnTheirTargetAndCallBackOnce) {
  GameObject* parent = engine.CreateGameObject("Parent");
  parent->transform().localPosition = {5, 0, 0};
  // The parent sits at x = 5, so world position (0, 3, 0) is local (-5, 3, 0). A tween that mixed
  // up the two spaces would miss one of the position checks below.
  GameObject* g = engine.CreateGameObject("Coin", parent);
  int moved = 0, scaled = 0, counted = 0;
  float value = 0;
  Tween move = Tween::Move(g, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++moved; });
  Tween::Scale(g, {2, 2, 1}, 0.25f).SetEase(Ease::OutBounce).OnComplete([&] { ++scaled; });
  Tween::Float(10, 20, 0.4f, [&](float v) { value = v; }).SetEase(Ease::InOutSine).OnComplete([&] { ++counted; });
  Frames(10);
  EXPECT_TRUE(move.IsActive());
  EXPECT_GT(value, 10);
  EXPECT_LT(value, 20);
  Frames(40);
  EXPECT_EQ(g->transform().position(), (Vec3{0, 3, 0}));
  EXPECT_EQ(g->transform().localPosition, (Vec3{-5, 3, 0})) << "Move aims at the world position";
  EXPECT_EQ(g->transform().localScale, (Vec3{2, 2, 1}));
  EXPECT_EQ(value, 20);
  // The 50 frames outlast all three tweens, so a completion call that repeated on later frames
  // would push a count above 1.
  EXPECT_EQ(std::vector<int>({moved, scaled, counted}), std::vector<int>({1, 1, 1}));
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, ACompletionCallMayStartTheNextTween) {
  GameObject* g = engine.CreateGameObject("Hand");
  int legs = 0;
  Tween::MoveLocal(g, {1, 0, 0}, 0.1f).OnComplete([&] {
    ++legs;
    // Started from inside the first tween's completion call, so adding a tween must work at that
    // moment. The count reaches 2 only if the second leg also runs to its end.
    Tween::MoveLocal(g, {1, 1, 0}, 0.1f).OnComplete([&] { ++legs; });
  });
  Frames(30);
  EXPECT_EQ(legs, 2);
  EXPECT_EQ(g->transform().localPosition, (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, ATweenEndsWithItsObjectWithoutItsCallback) {
  struct Case {
    const char* what;
    int framesBefore;  // frames run before the object is destroyed
  };
  // The second case stops one frame short of the end, where a tween that finished before noticing
  // the destruction would still make its completion call.
  for (Case c : {Case{"mid-tween", 10}, Case{"on the frame it would finish", 29}}) {
    GameObject* g = engine.CreateGameObject("Gem");
    int done = 0, sets = 0;
    Tween move = Tween::MoveLocal(g, {4, 0, 0}, 0.5f).OnComplete([&] { ++done; });
    // This tween only calls a function, so the last argument is what ties its life to the object.
    Tween fill = Tween::Float(0, 1, 0.5f, [&](float) { ++sets; }, g).OnComplete([&] { ++done; });
    Frames(c.framesBefore);
    engine.Destroy(g);
    // Read straight after Destroy, so any later call of the setter shows up as a difference.
    int setsAtDestroy = sets;
    Frames(40);
    EXPECT_EQ(done, 0) << c.what;
    EXPECT_EQ(sets, setsAtDestroy) << c.what;
    EXPECT_FALSE(move.IsActive()) << c.what;
    EXPECT_FALSE(fill.IsActive()) << c.what;
    move.Kill(true);  // a stale handle is harmless
  }
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
  float paused = 0, game = 0;
  int done = 0;
  engine.SetTimeScale(0);
  Tween::Float(0, 1, 0.5f, [&](float v) { paused = v; }).SetRealTime().OnComplete([&] { ++done; });
  // The same tween without SetRealTime, as the contrast: with the time scale at 0 it must stay at
  // 0 while the other one finishes.
  Tween::Float(0, 1, 0.5f, [&](float v) { game = v; });
  Frames(32);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(game, 0);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
  GameObject* g = engine.CreateGameObject("Box");
  int done = 0;
  Tween stop = Tween::MoveLocal(g, {10, 0, 0}, 1).OnComplete([&] { ++done; });
  Frames(31);
  stop.Kill();
  // Stored after the kill, because the rule is that the object stays where the tween left it,
  // wherever that was.
  float x = g->transform().localPosition.x;
  Frames(40);
  EXPECT_EQ(g->transform().localPosition.x, x);
  EXPECT_EQ(done, 0);

  Tween jump = Tween::Scale(g, {3, 3, 1}, 1).OnComplete([&] { ++done; });
  Frames(2);
  // Kill(true) jumps to the target and makes the completion call. The second one finds the tween
  // already over, so done stays at 1. The earlier plain Kill added nothing to the count.
  jump.Kill(true);
  jump.Kill(true);
  EXPECT_EQ(g->transform().localScale, (Vec3{3, 3, 1}));
  EXPECT_EQ(done, 1);

  Tween::MoveLocal(g, {0, 0, 0}, 1);
  Tween::Scale(g, {1, 1, 1}, 1);
  GameObject* other = engine.CreateGameObject("Other");
  Tween untouched = Tween::Scale(other, {2, 2, 1}, 1);
  // Only the two tweens just started on g count. The two killed above are no longer active, and
  // the one on the other object must survive.
  EXPECT_EQ(Tween::KillAll(g), 2);
  EXPECT_TRUE(untouched.IsActive());
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  GameObject* g = engine.CreateGameObject("Card");
  Tween::MoveLocal(g, {10, 0, 0}, 0.5f).SetDelay(0.5f);
  Frames(20);
  EXPECT_EQ(g->transform().localPosition.x, 0);
  g->transform().localPosition.x = 6;  // moved by other code during the delay
  // The delay is over and about half of the tween has run. Starting from 6 gives (6 + 10) / 2 = 8,
  // while a start value stored when the tween was created would give about 5, well outside the
  // tolerance.
  Frames(26);
  EXPECT_NEAR(g->transform().localPosition.x, 8, 0.4f) << "halfway from 6 to 10";
  Frames(20);
  EXPECT_EQ(g->transform().localPosition.x, 10);
}

}  // namespace
