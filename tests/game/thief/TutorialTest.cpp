/*
 * Loads small scenes from JSON and steps them at 1/60 s to check a pointer shown on request, a
 * hand that traces a path and an object that follows another. The pointer is driven by calls, both
 * by name and direct, while the hand and the follower run by themselves once the scene is loaded.
 * For the path, the hand's placement and the size, place and colour of the segments behind it are
 * read frame by frame, so the order of the phases can be checked as well as their end values.
 */
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/render/SpriteRenderer.h"
#include "game/thief/Tutorial.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace {

// Scenes written as level data, so the registered names are the ones under test.
class TutorialTest : public ::testing::Test {
 protected:
  // The objects are wrapped into a single scene, which becomes build scene 0 and is loaded at
  // once; no frame has run when this returns.
  void Load(const std::string& objects) {
    e.assetsDir = dir.path();
    testsupport::WriteFile(dir.File("scenes/Tut.json"), R"({"objects": [)" + objects + "]}");
    e.SetBuildScenes({"scenes/Tut.json"});
    std::string error;
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  engine::GameObject* Find(const std::string& path) { return e.FindByPath(path); }

  testsupport::TempDir dir;
  engine::Engine e;
};

TEST_F(TutorialTest, ThePointerHidesAtFirstAndShowsWhereTheLevelAsks) {
  Load(R"({"name": "Board", "position": [3, 0], "children": [
            {"name": "Pointer", "components": [{"type": "HandTut"}]}]})");
  engine::GameObject* pointer = Find("Board/Pointer");
  ASSERT_NE(pointer, nullptr);
  auto* tut = pointer->GetComponent<game::HandTut>();
  // It has already switched itself off during loading, yet it stays reachable through Instance.
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_EQ(game::HandTut::Instance(), tut);

  // Level events reach it by name; shown before its first frame, it stays shown.
  engine::Instances::CallOn(tut, "HandTut", "SetUp", {Vec3{1, 2, 0}});
  Frames(3);
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_EQ(pointer->transform().localPosition, (Vec3{1, 2, 0}));
  EXPECT_EQ(pointer->transform().position(), (Vec3{4, 2, 0})) << "the position is the parent's local one";

  engine::Instances::CallOn(tut, "HandTut", "Hide");
  EXPECT_FALSE(pointer->activeSelf());
  // A direct call after Hide brings it back just as the call by name did.
  tut->SetUp({0, 1, 0});
  Frames(1);
  EXPECT_TRUE(pointer->activeSelf());

  engine::GameObject* other = e.CreateGameObject("Other");
  auto* second = other->AddComponent<game::HandTut>();
  EXPECT_EQ(game::HandTut::Instance(), second) << "the last one enabled";
  engine::Destroy(other);
  Frames(1);
  // The first pointer still exists, but Instance does not fall back to it when the later one goes.
  EXPECT_EQ(game::HandTut::Instance(), nullptr);
}

// A path from P0 to P1 (0.9 along +x) under a board at (1, 2), one segment, the tracing hand with
// its picture as a child.
const char* kTwoPoints = R"({"name": "Board", "position": [1, 2], "children": [
    {"name": "P0", "position": [0, 0]},
    {"name": "P1", "position": [0.9, 0]},
    {"name": "Seg0", "components": [{"type": "SpriteRenderer", "drawMode": "Tiled"}]},
    {"name": "Hand", "components": [{"type": "HandMove", "point": ["Board/P0", "Board/P1"], "line": ["Board/Seg0"]}],
     "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer"}]}]}]})";

// One frame's readings. The hand is in the board's local space, while the segment's place and
// rotation are in world space, so P0 is (0, 0) for the hand and (1, 2) for the segment.
struct Frame {
  Vec3 hand;
  float scale;
  float alpha;
  Vec2 size;
  Vec3 segAt;
  float segRotation;
};

// Where the drawn strip of a tiled segment starts: they are drawn about their centre.
Vec2 StripStart(const Frame& f) {
  float r = f.segRotation * engine::kDeg2Rad;
  return f.segAt.xy() - Vec2{std::cos(r), std::sin(r)} * (f.size.x / 2);
}

TEST_F(TutorialTest, ATwoPointPathIsDrawnSwellsFadesAndStartsAgainAfterHalfASecond) {
  Load(kTwoPoints);
  Frames(1);
  engine::GameObject* hand = Find("Board/Hand");
  auto* move = hand->GetComponent<game::HandMove>();
  auto* seg = Find("Board/Seg0")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(move->main.Get(), Find("Board/Hand/Picture")->GetComponent<engine::SpriteRenderer>());
  EXPECT_NEAR(hand->transform().rotation(), 90, 1e-3) << "up faces back along the path";

  std::vector<Frame> frames;
  // Ten seconds are recorded, enough for a full round and the next departure. Each reading is
  // taken before the step, so entry 0 is the state after the first frame above.
  for (int i = 0; i < 600; ++i) {
    frames.push_back({hand->transform().localPosition, hand->transform().localScale.x, seg->color.a, seg->size,
                      seg->transform().position(), seg->transform().rotation()});
    Frames(1);
  }
  auto at = [](Vec3 p, Vec2 q) { return Vec2::Distance(p.xy(), q) < 1e-4f; };
  // Each mark is looked for only once the one before it is found. Without that, the hand's rest at
  // P0 before departure would pass for the reset. A mark left at -1 fails the checks after the
  // loop.
  int depart = -1, arrive = -1, reset = -1, departAgain = -1;
  float biggest = 0;
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    const Frame& f = frames[static_cast<size_t>(i)];
    if (depart < 0 && !at(f.hand, {0, 0})) depart = i;
    if (depart >= 0 && arrive < 0 && at(f.hand, {0.9f, 0})) arrive = i;
    if (arrive >= 0 && reset < 0 && at(f.hand, {0, 0})) reset = i;
    if (reset >= 0 && departAgain < 0 && !at(f.hand, {0, 0})) departAgain = i;
    // Only the stretch between arrival and reset counts, so the first swelling in cannot satisfy
    // the check on the final swell.
    if (arrive >= 0 && reset < 0) biggest = std::max(biggest, f.scale);
    if (depart >= 0 && arrive < 0) {
      EXPECT_FLOAT_EQ(f.alpha, 1) << i;
      EXPECT_NEAR(Vec2::Distance(StripStart(f), {1, 2}), 0, 1e-4) << "the segment runs from P0, frame " << i;
      EXPECT_NEAR(f.segRotation, 0, 1e-3) << i;
    }
  }
  ASSERT_GT(depart, 0);
  ASSERT_GT(arrive, depart);
  ASSERT_GT(reset, arrive);
  ASSERT_GT(departAgain, reset);

  EXPECT_EQ(frames[0].scale, 0) << "hidden until it swells in";
  EXPECT_EQ(frames[static_cast<size_t>(depart) - 1].size.x, 0);
  EXPECT_GT(frames[static_cast<size_t>(depart) - 1].scale, 0.98f) << "it moves only once swollen in";
  EXPECT_EQ(arrive - depart, 9) << "0.09 a frame over 0.9, the first step on the departure frame";
  // The bound leaves room for a width one step behind the hand, 0.81 when the hand is at 0.9.
  EXPECT_GT(frames[static_cast<size_t>(arrive)].size.x, 0.8f) << "the segment drawn behind it";
  EXPECT_GT(biggest, 1.1f) << "it swells at the end";
  EXPECT_LT(frames[static_cast<size_t>(reset) - 1].scale, 0.1f);
  EXPECT_LT(frames[static_cast<size_t>(reset) - 1].alpha, 0.03f) << "the path fades out";
  EXPECT_EQ(frames[static_cast<size_t>(reset)].scale, 0);
  EXPECT_EQ(frames[static_cast<size_t>(reset)].size.x, 0);
  // This is read after the whole recording, not at the reset: with two points the index of the
  // target is 1 in the later rounds too.
  EXPECT_EQ(move->currentP, 1);
  // One frame had run before recording began, hence the tolerance of one.
  EXPECT_NEAR(departAgain - reset, depart, 1) << "the same half-second pause and swell as the first time";
}

TEST_F(TutorialTest, APathTurnsAtItsCornersWithOneSegmentPerGap) {
  Load(R"({"name": "Board", "children": [
    {"name": "P0", "position": [0, 0]}, {"name": "P1", "position": [0.9, 0]}, {"name": "P2", "position": [0.9, 0.9]},
    {"name": "Seg0", "components": [{"type": "SpriteRenderer", "drawMode": "Tiled"}]},
    {"name": "Seg1", "components": [{"type": "SpriteRenderer", "drawMode": "Tiled"}]},
    {"name": "Hand", "components": [{"type": "HandMove", "delay": 0, "point": ["Board/P0", "Board/P1", "Board/P2"],
                                     "line": ["Board/Seg0", "Board/Seg1"]}]}]})");
  engine::GameObject* hand = Find("Board/Hand");
  auto* move = hand->GetComponent<game::HandMove>();
  auto* seg0 = Find("Board/Seg0")->GetComponent<engine::SpriteRenderer>();
  auto* seg1 = Find("Board/Seg1")->GetComponent<engine::SpriteRenderer>();
  // The cap ends the wait if the hand never gets past the corner, and the assertion below then
  // fails instead of the test hanging.
  int guard = 0;
  while (move->currentP < 2 && ++guard < 200) Frames(1);
  ASSERT_EQ(move->currentP, 2);
  EXPECT_NEAR(seg0->size.x, 0.9f, 1e-4) << "a finished gap is drawn in full";
  EXPECT_NEAR(seg0->size.y, 0.3f, 1e-6);
  // Three steps of 0.09 make about 0.27, well past the 0.1 asked of the second segment.
  Frames(3);
  // The second gap runs along +y, so up must point along -y. The cosine accepts 180 and -180
  // degrees alike.
  EXPECT_NEAR(std::cos(hand->transform().rotation() * engine::kDeg2Rad), -1, 1e-5) << "up faces back along the second gap";
  EXPECT_NEAR(seg1->transform().rotation(), 90, 1e-3);
  EXPECT_NEAR(seg0->size.x, 0.9f, 1e-4);
  EXPECT_GT(seg1->size.x, 0.1f);
  // P1 is at height 0, so a strip drawn from it has its centre at half its width: 0.135 for a
  // width of 0.27.
  EXPECT_NEAR(seg1->transform().position().y, seg1->size.x / 2, 1e-4) << "the second segment runs from P1";
}

TEST_F(TutorialTest, APathWithoutTwoPointsStaysStill) {
  Load(R"({"name": "Board", "children": [{"name": "P0", "position": [0.5, 0]},
    {"name": "Hand", "position": [2, 2], "components": [{"type": "HandMove", "point": ["Board/P0"]}]}]})");
  Frames(200);
  // A lone point does not even draw the hand to itself; it keeps the place given in the scene.
  EXPECT_EQ(Find("Board/Hand")->transform().localPosition, (Vec3{2, 2, 0}));
}

// The arm's quarter turn carries the local (2, 0) to (0, 2), which added to (1, 1) gives (1, 3);
// the rotations add up to 90 + 10 = 100. The follower has no parent, so local values copied from
// the hand would fail here.
TEST_F(TutorialTest, AFollowerTakesTheHandsWorldPlacement) {
  Load(R"({"name": "Arm", "position": [1, 1], "rotation": 90, "children": [{"name": "Hand", "position": [2, 0], "rotation": 10}]},
          {"name": "Shadow", "position": [5, 5], "components": [{"type": "hanfollow", "hand": "Arm/Hand"}]})");
  Frames(2);
  engine::Transform& s = Find("Shadow")->transform();
  EXPECT_NEAR(s.position().x, 1, 1e-4);
  EXPECT_NEAR(s.position().y, 3, 1e-4);
  EXPECT_NEAR(s.rotation(), 100, 1e-3);
}

}  // namespace
