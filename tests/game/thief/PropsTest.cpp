// The moving and draggable props in small scenes built in code. Frames are one physics step
// long, so "a step" and "a frame" are the same 0.02 s here.
#include "game/thief/MoveObject.h"
#include "game/thief/Props.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "game/thief/Block.h"
#include "game/thief/Grab.h"
#include "game/thief/HandControll.h"
#include "tests/game/thief/Finger.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::MoveObject;

using thieftest::kFrame;

float Dist(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Common ground for the scenes below. Listeners log what happened with Note, which stamps it with
// the engine's time, and the tests read the log back with TimesOf to check order, count and
// timing. GoogleTest builds a fresh fixture for each test, so the engine and the log start empty.
class PropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = testsupport::AssetsDir();
    thieftest::MakeLevelCamera(e);
    engine::Camera::InstallHooks();  // the draw module's job in the game
  }
  void TearDown() override {
    engine::Camera::RemoveHooks();
    engine::Instances::Clear();
    // The prefs hook was given a raw pointer into store, so it is cleared here, before the
    // fixture's members are destroyed.
    engine::SetPrefs(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }
  GameObject* At(const std::string& name, Vec3 p, GameObject* parent = nullptr) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->transform().SetPosition(p);
    return g;
  }
  // A mover between two points, not yet started: tests set it up, then run a frame.
  MoveObject* Mover(GameObject* target, Vec3 from, Vec3 to, float speed) {
    auto* m = target->AddComponent<MoveObject>();
    m->targetObj = target;
    // Both points are objects without a parent, so they stay put while the target moves. Made as
    // children of the target they would travel with it.
    m->startPoint = At("Start", from);
    m->endPoint = At("End", to);
    m->speed = speed;
    return m;
  }
  void Touch(engine::TouchAction a, Vec2 world) { thieftest::Touch(e, a, world); }
  void Note(const std::string& what) { events.emplace_back(what, e.time()); }
  // Gives an empty list for an event that never fired, so a test checks the size before it
  // indexes.
  std::vector<double> TimesOf(const std::string& what) const {
    std::vector<double> out;
    for (const auto& [w, t] : events)
      if (w == what) out.push_back(t);
    return out;
  }

  // Declared before e, so it is destroyed after it: the store outlives the engine and the objects
  // in it.
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  std::vector<std::pair<std::string, double>> events;
};

// ---- movers ----------------------------------------------------------------------------------------

TEST_F(PropsTest, AOneWayMoverJumpsBackWaitsItsDelayAndAStepThenRunsAgain) {
  GameObject* saw = At("Saw", {0, 0, 0});
  // Speed 2 over a 0.02 s step is 0.04 a step, and 1 / 0.04 makes 25 steps.
  MoveObject* m = Mover(saw, {0, 0, 0}, {1, 0, 0}, 2);  // 25 steps a run
  m->delay = 0.3f;
  // 0.11 lies between five steps (0.10) and six (0.12), so rounding in the summed time can't push
  // the start event onto a neighbouring frame.
  m->delayStart = 0.11f;
  m->backPointAction.AddListener([&] { Note("back"); });
  m->startPointAction.AddListener([&] { Note("start"); });

  std::vector<std::pair<double, float>> xs;  // (time, x) after every frame
  // 110 frames are 2.2 s. One run takes 0.5 s and the wait 0.32 s, so the second arrival comes
  // after about 1.34 s and both runs fit with room to spare.
  for (int i = 0; i < 110; ++i) {
    Frames(1);
    xs.emplace_back(e.time(), saw->transform().position().x);
  }
  // Finds the first sampled frame after t with the saw off its start point. The 1e-9 keeps the
  // frame at t itself out despite rounding. If nothing moved it gives -1, which makes the timing
  // checks below fail rather than pass by luck.
  auto firstMoveAfter = [&](double t) {
    for (auto [at, x] : xs)
      if (at > t + 1e-9 && x > 0) return at;
    return -1.0;
  };
  double run1 = xs.front().first;  // it moves on the frame it starts
  ASSERT_GT(xs.front().second, 0);
  auto back = TimesOf("back");
  auto start = TimesOf("start");
  ASSERT_GE(back.size(), 2u);
  ASSERT_GE(start.size(), 2u);
  // The first of the 25 steps is already in run1's frame, so the last one lands 24 steps later at
  // 0.48, and the frame after that, at 0.50, reports the arrival.
  EXPECT_NEAR(back[0] - run1, 0.50, 1e-3) << "25 steps, then it notices it arrived";
  EXPECT_NEAR(start[0] - run1, 0.10, 1e-3) << "the start event fires delayStart into the run";
  double run2 = firstMoveAfter(back[0]);
  EXPECT_NEAR(run2 - back[0], 0.3 + kFrame, 1e-3) << "the delay, then one more physics step";
  EXPECT_NEAR(start[1] - run2, 0.10, 1e-3);
  EXPECT_NEAR(back[1] - run2, 0.50, 1e-3);
  // The frame of the back event counts as waiting, since the jump has happened by then, while
  // run2's frame is left out because the saw has already moved in it. The comparison is exact: the
  // jump must land on the start point itself.
  for (auto [at, x] : xs)
    if (at >= back[0] - 1e-9 && at < run2 - 1e-9) {
      EXPECT_EQ(x, 0.0f) << "waits at the start point at t=" << at;
    }
  EXPECT_EQ(saw->transform().localScale.x, 1.0f) << "no mirroring without a loop";
}

TEST_F(PropsTest, ALoopingMoverWithFlipMirrorsItsTargetAtBothEnds) {
  GameObject* guard = At("Guard", {0, 0, 0});
  // 0.4 at 0.04 a step is ten steps each way, so 100 frames hold about nine turns, enough for
  // three or more at either end.
  MoveObject* m = Mover(guard, {0, 0, 0}, {0.4f, 0, 0}, 2);
  m->LoopMove = m->flip = true;
  float lastSign = 1, lastX = 0, maxX = 0;
  int flipsAtEnd = 0, flipsAtStart = 0;
  bool cameBack = false;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    float x = guard->transform().position().x;
    float sign = guard->transform().localScale.x;
    maxX = std::max(maxX, x);
    if (maxX > 0.39f && x < 0.2f) cameBack = true;
    // It turns on the step that finds it at an end, and that same step sets off the other way.
    if (sign != lastSign) {
      // The test looks at the position one frame back. By the time the new sign can be seen the
      // same step has moved the guard off again, to about 0.36 after a turn at 0.4, so x itself
      // would look like a turn mid-way.
      if (std::fabs(lastX - 0.4f) < 1e-5f) ++flipsAtEnd;
      else if (std::fabs(lastX) < 1e-5f) ++flipsAtStart;
      else ADD_FAILURE() << "mirrored mid-way, after x=" << lastX;
      lastSign = sign;
    }
    lastX = x;
  }
  EXPECT_TRUE(cameBack) << "a loop goes back rather than jumping";
  EXPECT_GE(flipsAtEnd, 3);
  EXPECT_GE(flipsAtStart, 3);
  EXPECT_LE(maxX, 0.4f + 1e-5f) << "never overshoots";
}

TEST_F(PropsTest, AStoppedMoverStaysWhereItIsForGood) {
  struct Case {
    const char* how;
  } cases[] = {{"Stopmove"}, {"MoveController"}, {"speed set by name, as the hand does on a grab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameObject* lift = At("Lift", {0, 0, 0});
    MoveObject* m = Mover(lift, {0, 0, 0}, {0, 3, 0}, 1);
    m->LoopMove = true;
    m->startPointAction.AddListener([&] { Note("start"); });
    Frames(10);
    // Drops what was logged while the lift was still running, so the empty log checked at the end
    // speaks only of the time after the stop.
    events.clear();
    std::string how = c.how;
    if (how == "Stopmove") {
      // Goes through the lookup by class and method name rather than a direct call, so the names
      // as registered are tested too.
      engine::Instances::CallOn(m, "MoveObject", "Stopmove");
    } else if (how == "MoveController") {
      auto* group = At("Group", {})->AddComponent<game::MoveController>();
      group->move = {m};
      group->StopMove();
    } else {
      // Writes the field through the registry, so no method of the mover is called: the mover has
      // to notice the zero speed by itself.
      engine::Registry::Find("MoveObject")->FindField("speed")->assign(m, 0.0f);
    }
    Vec3 at = lift->transform().position();
    EXPECT_GT(at.y, 0.1f);
    Frames(30);
    // Tells an ended run from one idling at speed zero. An idling run would pick up again here and
    // climb 0.02 a frame over the next 30 frames.
    m->speed = 1;  // nothing is left running to pick it up again
    Frames(30);
    EXPECT_EQ(lift->transform().position(), at);
    EXPECT_TRUE(events.empty());
  }
}

// Down axis of a transform rotated about z.
Vec3 Down(const GameObject* g) {
  // Turning (0, -1) by r gives (sin r, -cos r): no rotation points to (0, -1), and 90 degrees
  // points to (1, 0).
  float r = g->transform().rotation() * engine::kDeg2Rad;
  return {std::sin(r), -std::cos(r), 0};
}

TEST_F(PropsTest, ASwingPointsItsDownAxisAtEachPointInTurnAndSaysSo) {
  struct Case {
    const char* name;
    Vec3 start, end;
    // The pivot's angle before the run, in degrees. 0 points it midway between the first case's
    // two ends; -90 makes its down axis (-1, 0), exactly on the second case's start point.
    float rotation;
  } cases[] = {
      {"a quarter turn either side of straight down", {-1, -1, 0}, {1, -1, 0}, 0},
      {"from one side to the other, straight through the pivot", {-1, 0, 0}, {1, 0, 0}, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    GameObject* pivot = At("Pivot", {0, 0, 0});
    pivot->transform().localRotation = c.rotation;
    MoveObject* m = Mover(pivot, c.start, c.end, 2);
    m->rotate = true;
    std::vector<float> errors;
    // The angle is measured inside the event, at the moment the swing claims to have arrived. At
    // the end of the frame it might already have turned back a little. endRotate1 belongs to the
    // end point and endRotate2 to the start point.
    m->endRotate1.AddListener([&] {
      Note("end1");
      errors.push_back(Dist(Down(pivot), c.end.Normalized()));
    });
    m->endRotate2.AddListener([&] {
      Note("end2");
      errors.push_back(Dist(Down(pivot), c.start.Normalized()));
    });
    // Out of a wide angle the chord step is slow, so the half-turn needs longer.
    for (int i = 0; i < 2000 && TimesOf("end2").size() < 2; ++i) Frames(1);
    EXPECT_GE(TimesOf("end1").size(), 2u);
    EXPECT_GE(TimesOf("end2").size(), 2u);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().first, "end1") << "toward the end point first";
    for (size_t i = 1; i < events.size(); ++i) EXPECT_NE(events[i].first, events[i - 1].first) << "they alternate";
    // Both directions have length 1, so for small angles their distance is the angle in radians:
    // 1e-4 is about 0.006 degrees.
    for (float err : errors) EXPECT_LT(err, 1e-4f);
    EXPECT_EQ(pivot->transform().position(), Vec3{}) << "a swing turns, it does not move";
    // The listeners refer to this round's locals and write to the shared log, so the swing must be
    // gone before the next round begins.
    e.Destroy(pivot);
    Frames(1);
  }
}

TEST_F(PropsTest, AMoverLinksTheObstacleOrLootItCarries) {
  GameObject* saw = At("Saw", {});
  auto* danger = saw->AddComponent<game::BlockObj>();
  MoveObject* sawMover = Mover(saw, {}, {1, 0, 0}, 1);
  GameObject* loot = At("Loot", {});
  auto* grab = loot->AddComponent<game::HandGrap>();
  MoveObject* lootMover = Mover(loot, {}, {1, 0, 0}, 1);
  // A pendulum: the mover sits on the weight the hand meets and turns the pivot above it.
  GameObject* pivot = At("Pivot", {});
  GameObject* weight = At("Weight", {0, -1, 0}, pivot);
  auto* weightDanger = weight->AddComponent<game::BlockObj>();
  auto* swing = weight->AddComponent<MoveObject>();
  swing->targetObj = pivot;
  swing->startPoint = At("Left", {-1, -1, 0});
  swing->endPoint = At("Right", {1, -1, 0});
  swing->rotate = true;
  swing->speed = 1;
  Frames(1);
  // The test never sets these move fields itself. They are filled in by the movers during the one
  // frame run above.
  EXPECT_EQ(danger->move.Get(), sawMover);
  EXPECT_EQ(grab->move.Get(), lootMover);
  // This mover's targetObj is the pivot, which has no BlockObj of its own, so a lookup on
  // targetObj alone would leave this link empty.
  EXPECT_EQ(weightDanger->move.Get(), swing);
}

// ---- water, one-shot moves and the stretched strip ----------------------------------------------------------

TEST_F(PropsTest, WaterTilesScrollInTurnAtAFixedDistanceApart) {
  GameObject* a = At("Tile 1", {0, 0, 0});
  GameObject* b = At("Tile 2", {2, 0, 0});
  auto* w = At("Water", {})->AddComponent<game::moveWater>();
  w->obj1 = a;
  w->obj2 = b;
  // 0.06 a frame makes 12 units in 200 frames. A tile travels 4 units, from 2 to -2, between
  // jumps, so each one jumps about three times.
  w->speed = 3;
  int jumpsOf1 = 0, jumpsOf2 = 0;
  float lastA = 0, lastB = 2;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    Vec3 pa = a->transform().position(), pb = b->transform().position();
    // 2 units are 33.3 steps of 0.06, so a tile reaches the edge in the middle of a step. The gap
    // has to be whole again on that very frame, or a seam would show in the water.
    ASSERT_NEAR(Dist(pa, pb), 2, 1e-4) << "frame " << i;
    EXPECT_GE(std::min(pa.x, pb.x), -2 - 1e-4f);
    EXPECT_LE(std::max(pa.x, pb.x), 2 + 1e-4f);
    // Scrolling only takes x down by 0.06 a frame and a jump takes it up by about 4, so a rise of
    // more than 1 can only be a jump.
    if (pa.x > lastA + 1) ++jumpsOf1;
    if (pb.x > lastB + 1) ++jumpsOf2;
    lastA = pa.x, lastB = pb.x;
  }
  EXPECT_GE(jumpsOf1, 2) << "each tile jumps back behind the other";
  EXPECT_GE(jumpsOf2, 2);
}

TEST_F(PropsTest, ARunArrivesAtItsPaceAndFiresOnceEvenWhenStartedTwice) {
  GameObject* crate = At("Crate", {0, 0, 0});
  auto* run = At("Run", {})->AddComponent<game::LeanToPos>();
  run->target = crate;
  run->finishP = At("Goal", {1, 0, 0});
  run->speed = 2;
  run->action.AddListener([&] { Note("arrived"); });
  Frames(1);
  double started = e.time();
  run->StartRun();
  Frames(5);
  run->StartRun();  // a second start takes over from the first
  Frames(40);
  EXPECT_EQ(crate->transform().position(), (Vec3{1, 0, 0}));
  // Traced through: the first start takes 0.04, five frames take 0.20 and the second start 0.04,
  // which leaves 0.72, or 18 frames. One more frame notices the arrival: 5 + 18 + 1 = 24 frames,
  // 0.48 s.
  auto arrived = TimesOf("arrived");
  ASSERT_EQ(arrived.size(), 1u);
  // 25 steps of 0.04, two of them taken inside the starting calls; two runs at once would take half.
  EXPECT_NEAR(arrived[0] - started, 0.48, 1e-3);
}

TEST_F(PropsTest, AScalingGrowsAtItsRateAndStopsAtItsGoal) {
  GameObject* lid = At("Lid", {});
  auto* grow = At("Grow", {})->AddComponent<game::leantoScale>();
  grow->scaleTo = {2, 2, 1};
  grow->speed = 1;
  Frames(1);
  grow->LeanScale(lid);
  Frames(35);
  float s = lid->transform().localScale.x;
  // From (1, 1, 1) to (2, 2, 1) the way is sqrt(2) long, so a step of 0.02 adds only about 0.0141
  // to x and to y. The call itself takes one step and the frames 35, and 36 steps give about 1.51.
  EXPECT_NEAR(s, 1 + 36 * kFrame / std::sqrt(2.0f), 1e-3) << "speed is along the scale vector";
  // The whole way is 1.414 / 0.02, a little under 71 steps. With these 40 frames 76 have been
  // possible, so the last step has to be cut short to end exactly on the goal.
  Frames(40);
  EXPECT_EQ(lid->transform().localScale, (Vec3{2, 2, 1}));
}

TEST_F(PropsTest, AStretchedStripSpansItsTwoObjectsLessTheOffset) {
  GameObject* hook = At("Hook", {0, 0, 0});
  GameObject* weight = At("Weight", {0, -3, 0});
  GameObject* chain = At("Chain", {});
  auto* sprite = chain->AddComponent<engine::SpriteRenderer>();
  sprite->drawMode = engine::SpriteDrawMode::Tiled;
  sprite->size = {0.2f, 1};
  auto* mag = chain->AddComponent<game::lineMag>();
  mag->line = sprite;
  mag->obj1 = hook;
  mag->obj2 = weight;
  mag->offset = 0.5f;
  Frames(1);
  // The distance 3 less the offset 0.5 is 2.5. Only the length in y follows the objects; the width
  // stays as it was set.
  EXPECT_EQ(sprite->size, (Vec2{0.2f, 2.5f}));
  weight->transform().SetPosition({4, 0, 0});
  Frames(1);
  EXPECT_EQ(sprite->size, (Vec2{0.2f, 3.5f}));
  // 0.3 less 0.5 would be -0.2, which has to be held at 0.
  weight->transform().SetPosition({0.3f, 0, 0});
  Frames(1);
  EXPECT_EQ(sprite->size, (Vec2{0.2f, 0})) << "closer than the offset shows nothing, never a negative length";
}

TEST_F(PropsTest, AHiddenObjectIsOffFromItsFirstFrame) {
  GameObject* g = At("Later", {});
  g->AddComponent<game::hideObj>();
  Frames(1);
  EXPECT_FALSE(g->activeSelf());
}

// ---- degenerate props -------------------------------------------------------------------------------------

TEST_F(PropsTest, PropsWithNowhereToGoTurnRoundOnceAStepInsteadOfRecursing) {
  GameObject* guard = At("Guard", {1, 1, 0});
  // Start, end and guard are all at one point, so every step finds the mover already arrived. If
  // arriving started the next leg within the same call, that leg would arrive at once too and the
  // calls would never end.
  MoveObject* loop = Mover(guard, {1, 1, 0}, {1, 1, 0}, 1);
  loop->LoopMove = loop->flip = true;
  int flips = 0;
  GameObject* pivot = At("Pivot", {0, 0, 0});
  // (0, -1) and (0, -2) lie in the same direction from the pivot, and its down axis already points
  // that way, so both ends of the swing count as reached at every step.
  MoveObject* swing = Mover(pivot, {0, -1, 0}, {0, -2, 0}, 1);  // one direction, twice
  swing->rotate = true;
  int swings = 0;
  swing->endRotate1.AddListener([&] { ++swings; });
  swing->endRotate2.AddListener([&] { ++swings; });
  // With both tiles in one place the distance between them is zero, so a jump behind the other
  // tile leads nowhere and can't bring a tile out of the jumping range.
  GameObject* t1 = At("Tile 1", {3, 0, 0});
  GameObject* t2 = At("Tile 2", {3, 0, 0});
  auto* w = At("Water", {})->AddComponent<game::moveWater>();
  w->obj1 = t1;
  w->obj2 = t2;
  w->speed = 1;

  float sign = 1;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    if (guard->transform().localScale.x != sign) ++flips, sign = guard->transform().localScale.x;
  }
  EXPECT_EQ(guard->transform().position(), (Vec3{1, 1, 0})) << "it reached the one point and stays there";
  EXPECT_NEAR(flips, 50, 1) << "one turn a step";
  EXPECT_NEAR(swings, 50, 2) << "one turn a step";
  EXPECT_EQ(t1->transform().position(), (Vec3{3, 0, 0}));
  // Still alive: a tile moved away is brought back.
  t2->transform().SetPosition({4, 0, 0});
  // Speed 1 covers the extra unit in 50 steps, so 60 frames bring the tile back and also show that
  // it then stays.
  Frames(60);
  EXPECT_EQ(t2->transform().position(), (Vec3{3, 0, 0}));
}

// ---- the draggable piece -------------------------------------------------------------------------------

class DragTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    piece = At("Piece", {1, 1, 0});
    piece->layer = engine::LayerMask::NameToLayer("Draggable");
    piece->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    // An order other than the default, so both the raise to 4 on a grab and the return to 3 can be
    // seen.
    piece->AddComponent<engine::SpriteRenderer>()->sortingOrder = 3;
    drag = piece->AddComponent<game::DragableInf>();
    drag->onDrag.AddListener([this] { Note("onDrag"); });
    drag->endDrag.AddListener([this] { Note("endDrag"); });
    drag->onSet.AddListener([this] { Note("onSet"); });
    // One frame lets the new components start before a test puts a finger on the piece.
    Frames(1);
  }
  Vec3 At2() { return piece->transform().position(); }
  int Order() { return piece->GetComponent<engine::SpriteRenderer>()->sortingOrder; }

  GameObject* piece;
  game::DragableInf* drag;
};

TEST_F(DragTest, ThePieceFollowsTheFingerOnTopAndGlidesHomeWhenToldTo) {
  drag->endDrag.AddListener([this] { drag->MoveToStart(0.3f); });
  // The grip is (0.2, 0.1) from the centre and has to last the whole drag: with the finger at
  // (-0.8, -2.9) the centre belongs at (-1, -3).
  Touch(engine::TouchAction::Down, {1.2f, 1.1f});  // off its centre
  EXPECT_TRUE(drag->isDraging);
  EXPECT_EQ(Order(), 4) << "drawn above its neighbours while held";
  EXPECT_NEAR(Dist(At2(), {1, 1, 0}), 0, 1e-4) << "it does not jump under the finger";
  Touch(engine::TouchAction::Move, {2.2f, 0.1f});
  Touch(engine::TouchAction::Move, {-0.8f, -2.9f});
  EXPECT_NEAR(Dist(At2(), {-1, -3, 0}), 0, 1e-3) << "it keeps the finger's grip on it";
  Touch(engine::TouchAction::Up, {-0.8f, -2.9f});
  EXPECT_FALSE(drag->isDraging);
  EXPECT_EQ(Order(), 3);
  EXPECT_TRUE(drag->isMoving);
  Frames(2);
  // Two frames are 0.04 s of a 0.3 s glide. The piece must have left the one end and not yet
  // reached the other, about 4.47 away; the bounds leave the exact curve of the glide open.
  float d = Dist(At2(), {1, 1, 0});
  EXPECT_GT(d, 0.2f) << "on its way home";
  EXPECT_LT(d, Dist({-1, -3, 0}, {1, 1, 0}) - 0.2f);
  Frames(18);
  EXPECT_NEAR(Dist(At2(), {1, 1, 0}), 0, 1e-4);
  EXPECT_FALSE(drag->isMoving);
  EXPECT_TRUE(TimesOf("onSet").empty()) << "back home is not placed";
  // One grab gives one onDrag, however many moves follow it.
  EXPECT_EQ(TimesOf("onDrag").size(), 1u);
}

TEST_F(DragTest, APlacedPieceSaysSoWhenItArrivesUnlessCaughtOnTheWay) {
  // With this flag up an arrival counts as placed and fires onSet. In the test above it stays
  // unset, and the piece gets home without the event.
  drag->isSet = true;
  drag->SetToPoint({-1, 2});
  drag->MoveToPoint(0.4f);
  Frames(10);
  Touch(engine::TouchAction::Down, At2().xy());  // caught half-way
  Vec3 caught = At2();
  // 0.6 s is longer than the whole 0.4 s glide, so a glide still running under the finger would
  // have arrived by now and fired onSet.
  Frames(30);
  EXPECT_NEAR(Dist(At2(), caught), 0, 1e-4) << "the finger holds it, the glide is over";
  EXPECT_TRUE(TimesOf("onSet").empty());
  Touch(engine::TouchAction::Up, caught.xy());
  drag->MoveToPoint(0.4f);
  Frames(25);
  EXPECT_NEAR(Dist(At2(), {-1, 2, 0}), 0, 1e-4);
  ASSERT_EQ(TimesOf("onSet").size(), 1u);
  EXPECT_FALSE(drag->isMoving);
}

TEST_F(DragTest, AFingerDownElsewhereLeavesThePieceAlone) {
  // The piece covers x from 0.5 to 1.5, so this press is 2 units left of its edge.
  Touch(engine::TouchAction::Down, {-1.5f, 1});
  Touch(engine::TouchAction::Move, {-2, -2});
  Touch(engine::TouchAction::Up, {-2, -2});
  EXPECT_EQ(At2(), (Vec3{1, 1, 0}));
  EXPECT_TRUE(events.empty());
}

// A piece dragged at something stops against it if it is solid (a wall, a spiked wall, a loose
// block) and passes over what is not (loot, water).
TEST_F(DragTest, ThePieceStopsAgainstWhatIsSolidAndPassesOverTheRest) {
  struct Case {
    const char* what;
    const char* layer;
    bool trigger;
    bool stops;
  };
  const Case cases[] = {{"a wall", "Obstacle", false, true},
                        {"a spiked wall", "Default", false, true},
                        {"a loose block", "Block", false, true},
                        {"loot", "Target", true, false},
                        {"water", "Water", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* thing = At(c.what, {3, 1, 0});  // its left face at x 2.75
    thing->layer = engine::LayerMask::NameToLayer(c.layer);
    auto* box = thing->AddComponent<engine::BoxCollider2D>();
    // The box reaches from y -0.5 to 2.5, so the piece, 0.9 to 1.9 at its goal, meets the face
    // over its full height and can't slip past an end.
    box->size = {0.5f, 3};
    box->isTrigger = c.trigger;
    Touch(engine::TouchAction::Down, {1, 1});
    // The goal at x 5 is clear of the thing, so a check for overlap at the goal alone would find
    // nothing in the way. What lies along the path has to be looked at.
    Touch(engine::TouchAction::Move, {5, 1.4f});  // one jump, right through it
    if (c.stops) {
      // The face at 2.75 less half the piece's width is 2.25. The tolerance leaves room for a
      // small gap between the two.
      EXPECT_NEAR(At2().x, 2.25f, 0.06f) << "resting against its face";
      EXPECT_NEAR(At2().y, 1.4f, 1e-3) << "sliding along it as the finger goes";
    } else {
      EXPECT_NEAR(Dist(At2(), {5, 1.4f, 0}), 0, 1e-3);
    }
    Touch(engine::TouchAction::Up, {5, 1.4f});
    e.Destroy(thing);
    // No listener here sends the piece home after a drag, so it is put back by hand for the next
    // case.
    piece->transform().SetPosition({1, 1, 0});
    Frames(1);
  }
}

// ---- with the stretching hand ---------------------------------------------------------------------------

const Vec3 kShoulder{-1.5f, -2.0f, 0};
// About 0.36 from the shoulder, where the hand begins, so a tip found here has really been sent
// home and is not just an arm that never moved.
const Vec3 kHome{-1.3f, -2.3f, 0};

// Adds an arm with its hand and controller to the scene, so the tests can drag the hand round
// moving things. The points of the arm run from the shoulder to the tip, and those in between are
// its bends.
class HandPropsTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    GameObject* shoulder = At("Shoulder", kShoulder);
    GameObject* home = At("Home", kHome);
    thieftest::Arm rig = thieftest::MakeArm(e, shoulder, home);
    arm = rig.arm, hand = rig.hand, ctrl = rig.ctrl;
    ctrl->handBack.AddListener([this] { Note("handBack"); });
    Frames(1);
  }
  // Presses at the first point of the path, which must not be empty, and moves along each leg in
  // equal parts, so the arm meets corners one after another. The 30 frames at the end give the
  // hand time to catch up. The finger stays down: a test that wants it lifted sends the Up itself.
  void Drag(std::vector<Vec2> path, int frames) {
    Touch(engine::TouchAction::Down, path.front());
    for (size_t i = 1; i < path.size(); ++i)
      for (int f = 1; f <= frames; ++f)
        Touch(engine::TouchAction::Move, path[i - 1] + (path[i] - path[i - 1]) * (static_cast<float>(f) / frames));
    Frames(30);
  }
  engine::LineRenderer* Line() { return arm->GetComponent<engine::LineRenderer>(); }
  int Count() { return ctrl->pointCount(); }
  Vec3 Tip() { return ctrl->Point(Count() - 1); }
  // A 1 x 2 obstacle at the origin (right corners at (0.5, -1) and (0.5, 1)) on a looping mover
  // up to 0.6 and back, held still until a test has the arm round it.
  GameObject* MovingBlock() {
    GameObject* block = At("Moving Block", {0, 0, 0});
    block->layer = engine::LayerMask::NameToLayer("Obstacle");
    block->AddComponent<engine::BoxCollider2D>()->size = {1, 2};
    MoveObject* m = Mover(block, {0, 0, 0}, {0, 0.6f, 0}, 1);
    m->LoopMove = true;
    // While the mover is off the block rests at the origin, so the arm can be wound round corners
    // whose places are known. Tests enable it once the bends are there.
    m->SetEnabled(false);
    return block;
  }
  // How far the hand gets in one frame at its drawing speed, used as the tolerance where a check
  // can be late by a frame.
  float DrawSpeedStep() const { return ctrl->DrawSpeed * static_cast<float>(kFrame); }

  GameObject *arm, *hand;
  game::HandControll* ctrl;
};

TEST_F(HandPropsTest, ATouchOnAPieceTheArmBendsRoundMovesThePieceAndNotTheHand) {
  GameObject* piece = At("Piece", {1, 1, 0});
  // The layer makes the piece something the arm bends round, while DragableInf lets a finger move
  // it. One press must not do both.
  piece->layer = engine::LayerMask::NameToLayer("Obstacle");
  piece->AddComponent<engine::BoxCollider2D>()->size = {0.7f, 0.7f};
  piece->AddComponent<game::DragableInf>();
  Frames(1);
  Drag({{1, 1}, {1, 2.5f}}, 20);
  EXPECT_NEAR(Dist(piece->transform().position(), {1, 2.5f, 0}), 0, 1e-3);
  EXPECT_FALSE(ctrl->move);
  EXPECT_NEAR(Dist(hand->transform().position(), kShoulder), 0, 1e-4) << "the hand stays where it was";
}

TEST_F(HandPropsTest, AMovingObstacleCarriesEveryBendOfTheArmWithIt) {
  GameObject* block = MovingBlock();
  MoveObject* m = block->GetComponent<MoveObject>();

  // Up the right side and over the top: several bends on the one block.
  Drag({kShoulder.xy(), {1.5f, -2.0f}, {1.5f, 2.0f}, {-0.2f, 3.5f}}, 30);
  const int n = Count();
  ASSERT_GE(n, 4);
  // Of the arm's n points the shoulder and the tip are not bends, which leaves n - 2 for the mover
  // to carry.
  ASSERT_EQ(static_cast<int>(m->p.size()), n - 2) << "the hand registered every corner by name";
  EXPECT_NEAR(Dist(ctrl->Point(1), {0.5f, -1, 0}), 0, 0.15f);
  EXPECT_NEAR(Dist(ctrl->Point(n - 2), {0.5f, 1, 0}), 0, 0.15f);
  std::vector<Vec3> offsets;
  // Taken while the block still rests. Bend k is stored at k - 1, because the shoulder at index 0
  // is skipped.
  for (int k = 1; k < n - 1; ++k) offsets.push_back(ctrl->Point(k) - block->transform().position());

  // At 0.02 a frame the 0.6 takes 30 frames, so the 90 frames below cover a climb, a descent and
  // another climb.
  m->SetEnabled(true);
  float lowest = 1, highest = -1;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    ASSERT_EQ(Count(), n) << "still wrapped at frame " << i;
    Vec3 at = block->transform().position();
    lowest = std::min(lowest, at.y), highest = std::max(highest, at.y);
    for (int k = 1; k < n - 1; ++k) {
      EXPECT_NEAR(Dist(ctrl->Point(k) - at, offsets[k - 1]), 0, 1e-4) << "corner " << k << " rides on the block, frame " << i;
      // The controller keeps its own list of points besides the drawn line. Moving only one of
      // them would let what is seen and what collides drift apart.
      EXPECT_NEAR(Dist(ctrl->points[k], ctrl->Point(k)), 0, 1e-4) << "and the arm's collider with it";
    }
  }
  EXPECT_GT(highest, 0.55f);
  EXPECT_LT(lowest, 0.05f) << "up and back down again";

  // Back over the top and down under the lower corner unwraps both; the mover lets go of them.
  for (Vec2 p = {-0.2f, 3.5f}; p.x < 1.5f; p.x += 0.1f) Touch(engine::TouchAction::Move, p);
  for (Vec2 p = {1.5f, 3.5f}; p.y > -2.6f; p.y -= 0.1f) Touch(engine::TouchAction::Move, p);
  Frames(30);
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(m->p.empty());
  Vec3 tip = Tip();
  // The block is still moving in these frames. A bend left in its list would now point at the tip
  // or past it, and would show up as the tip drifting along.
  Frames(20);
  EXPECT_NEAR(Dist(Tip(), hand->transform().position()), 0, 0.05f) << "the tip is the hand's, not the block's";
  EXPECT_NEAR(Dist(Tip(), tip), 0, 0.05f);
}

TEST_F(HandPropsTest, AnArmSentHomeFromAMovingBendGetsThereAndTheBendIsForgotten) {
  GameObject* block = MovingBlock();
  MoveObject* m = block->GetComponent<MoveObject>();
  Drag({kShoulder.xy(), {1.5f, -2.0f}, {1.5f, 1.5f}}, 30);
  // This path goes up the right side without crossing the top, so only the lower corner bends the
  // arm.
  ASSERT_EQ(m->p.size(), 1u);
  Touch(engine::TouchAction::Up, {1.5f, 1.5f});
  m->SetEnabled(true);
  // Ten frames carry the bend about 0.2 from where it was made before the hand is called back, so
  // the way home has to use its present place.
  Frames(10);
  ctrl->HandBack(true);
  for (int i = 0; i < 300 && TimesOf("handBack").empty(); ++i) Frames(1);
  ASSERT_EQ(TimesOf("handBack").size(), 1u) << "home, and ready again";
  EXPECT_EQ(Count(), 2);
  EXPECT_NEAR(Dist(Tip(), kHome), 0, 1e-4);
  EXPECT_TRUE(m->p.empty());
  Frames(30);
  EXPECT_NEAR(Dist(Tip(), kHome), 0, 1e-4) << "the block no longer pulls on the arm";
}

TEST_F(HandPropsTest, LootReeledInRoundAMovingBendFollowsTheBendAndComesHome) {
  GameObject* block = MovingBlock();
  MoveObject* m = block->GetComponent<MoveObject>();
  GameObject* loot = At("Loot", {1.5f, 1.5f, 0});
  loot->layer = engine::LayerMask::NameToLayer("Target");
  auto* trigger = loot->AddComponent<engine::CircleCollider2D>();
  trigger->isTrigger = true;
  trigger->radius = 0.25f;
  loot->AddComponent<game::HandGrap>();
  ctrl->onWin.AddListener([this] { Note("onWin"); });
  Drag({kShoulder.xy(), {1.5f, -2.0f}, {1.5f, 1.5f}}, 30);
  ASSERT_EQ(Count(), 3);
  m->SetEnabled(true);
  Touch(engine::TouchAction::Up, {1.5f, 1.5f});
  // The hand walks to the corner where the block has carried it, not where it was made.
  for (int i = 0; i < 300 && Count() == 3; ++i) {
    // Read before the frame, because once the bend is dropped Point(1) is the tip itself. The hand
    // may be one step past the corner by the time the count is seen to fall, and the extra 0.05
    // covers the block's own 0.02 a frame.
    Vec3 corner = ctrl->Point(1);
    Frames(1);
    if (Count() == 3) continue;
    EXPECT_NEAR(Dist(Tip(), corner), 0, DrawSpeedStep() + 0.05f) << "left the corner from where it was";
  }
  ASSERT_EQ(Count(), 2) << "the moving corner was reached";
  for (int i = 0; i < 300 && TimesOf("onWin").empty(); ++i) Frames(1);
  EXPECT_EQ(TimesOf("onWin").size(), 1u);
  EXPECT_EQ(loot->transform().parent(), hand);
}

TEST_F(HandPropsTest, LiftingTheFingerOverALiftAreaSendsTheHandHomeAndNowhereElse) {
  for (bool over : {true, false}) {
    SCOPED_TRACE(over ? "over the area" : "elsewhere");
    events.clear();
    GameObject* lid = At("Lid", {0.5f, 0.5f, 0});
    auto* box = lid->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1, 1};
    auto* area = lid->AddComponent<game::TouchObj>();
    area->action.AddListener([this] { Note("action"); });
    Vec2 to = over ? Vec2{0.5f, 0.5f} : Vec2{-1.5f, 1.5f};
    // In the second round the hand rests at home, where the first round sent it. The press at the
    // shoulder, about 0.36 away, still has to pick it up.
    Drag({kShoulder.xy(), to}, 30);
    EXPECT_EQ(area->handAbove, over);
    Touch(engine::TouchAction::Up, to);
    Frames(1);
    if (over) {
      EXPECT_EQ(area->thiefHand.Get(), ctrl);
      EXPECT_TRUE(ctrl->isBack) << "on its way home";
      EXPECT_EQ(TimesOf("action").size(), 1u);
      for (int i = 0; i < 200 && TimesOf("handBack").empty(); ++i) Frames(1);
      EXPECT_EQ(TimesOf("handBack").size(), 1u);
      EXPECT_FALSE(ctrl->isBack) << "and takes the finger again";
      EXPECT_NEAR(Dist(Tip(), kHome), 0, 1e-4);
    } else {
      Vec3 left = Tip();
      Frames(30);
      // Neither the area's action nor handBack may have fired. The log was emptied at the top of
      // the round, so nothing from the first round can be in it.
      EXPECT_TRUE(events.empty());
      EXPECT_FALSE(ctrl->isBack);
      EXPECT_NEAR(Dist(Tip(), left), 0, 1e-3) << "the arm stays out";
      // From (-1.5, 1.5) to home is about 3.8, so a bound of 2 rules out an arm that has started
      // back or never came out.
      EXPECT_GT(Dist(Tip(), kHome), 2);
    }
    e.Destroy(lid);
    Frames(1);
  }
}

}  // namespace
