// Shapes whose size in the world is not a usable number: whatever the scale makes of them, they are
// not built (one warning naming the object), and the world keeps stepping the bodies around them.
#include "tests/engine/physics/PhysicsFixtures.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <cmath>

using engine::Vec2;

namespace {

// One collider whose size cannot be used, split into the scales and the shape so that the overflow
// can come from the parent, the object or the shape itself.
struct UnfitShape {
  const char* name;
  float rigScale;  // the parent's scale
  float ownScale;  // the object's own scale
  // A plain function pointer, so the lambdas in the table must not capture anything. It has to add
  // exactly one collider, which the test then finds through the base type.
  void (*add)(engine::GameObject* g);
};

// PhysicsTest is already a gtest fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class ShapeLimits : public phystest::PhysicsTest, public ::testing::WithParamInterface<UnfitShape> {};

TEST_P(ShapeLimits, AreNotBuiltAreWarnedOnceAndLeaveTheWorldStepping) {
  const UnfitShape& c = GetParam();
  // The object is named "Unfit" in every case, so a warning remembered from an earlier case could
  // keep this one silent.
  engine::Log::ResetWarnOnce();
  // Opened before the shape exists, so that the warning is caught whether it comes on adding the
  // collider or on a step.
  ASSERT_TRUE(engine::Trace::Open(dir.File("trace.jsonl")));

  engine::GameObject* rig = Make("Rig", {0, 0});
  rig->transform().localScale = {c.rigScale, c.rigScale, 1};
  engine::GameObject* bad = Make("Unfit", {0, 0}, rig);
  bad->transform().localScale = {c.ownScale, c.ownScale, 1};
  // The body comes first, so the unfit shape belongs to a moving body and could spoil its mass and
  // position.
  MakeProbe(bad);
  c.add(bad);
  engine::GameObject* ball = Make("Ball", {0, 5});
  MakeProbe(ball)->velocity = {0, -1};
  Circle(ball, 0.5f);
  engine::GameObject* floor = Make("Floor", {0, -2});
  Box(floor, {10, 1});

  Steps(30);
  // Closed before the file is read back, so that the records are complete.
  engine::Trace::Close();

  auto* collider = bad->GetComponent<engine::Collider2D>();
  Vec2 size = collider->bounds().size();
  EXPECT_EQ(size.x, 0) << "no shape is built";
  EXPECT_EQ(size.y, 0);
  EXPECT_FALSE(collider->OverlapPoint({0, 0}));
  Vec2 at = bad->transform().position().xy();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
  Vec2 ballAt = ball->transform().position().xy();
  // 30 steps at speed 1 are 0.6 s, taking the ball from 5 to 4.4. The floor's top is at -1.5, so
  // no contact disturbs the sum.
  EXPECT_NEAR(ballAt.y, 5 - 30 * 0.02f, 1e-3f) << "the other bodies step on";

  int warnings = 0;
  for (const auto& line : testsupport::ReadJsonLines(dir.File("trace.jsonl")))
    if (line["ev"] == "log" && line["msg"].get<std::string>().find("\"Unfit\"") != std::string::npos) {
      ++warnings;
      EXPECT_NE(line["msg"].get<std::string>().find("not built"), std::string::npos) << line["msg"];
    }
  // One in total, although the shape stayed unfit through all 30 steps.
  EXPECT_EQ(warnings, 1);
}

// A float ends near 3.4e38, so 3e38 * 10 and 1e10 * 1e30 become infinite only once scaled, while a
// radius of 1e30 stays finite and must be refused for its size. One bad coordinate is enough, as
// in the box with a NaN width. The names become test names, so they must be unique and made of
// letters and digits.
const UnfitShape kUnfitShapes[] = {
    {"RadiusTimesScaleOverflows", 1, 10, [](engine::GameObject* g) { g->AddComponent<engine::CircleCollider2D>()->radius = 3e38f; }},
    {"ParentScaleOverflows", 1e30f, 1, [](engine::GameObject* g) { g->AddComponent<engine::CircleCollider2D>()->radius = 1e10f; }},
    {"RadiusFiniteButBeyondTheWorld", 1, 1, [](engine::GameObject* g) { g->AddComponent<engine::CircleCollider2D>()->radius = 1e30f; }},
    {"NaNRadius", 1, 1, [](engine::GameObject* g) { g->AddComponent<engine::CircleCollider2D>()->radius = NAN; }},
    {"BoxOverflowsAfterScale", 1, 10, [](engine::GameObject* g) { g->AddComponent<engine::BoxCollider2D>()->size = {3e38f, 3e38f}; }},
    {"BoxNaNSize", 1, 1, [](engine::GameObject* g) { g->AddComponent<engine::BoxCollider2D>()->size = {NAN, 1}; }},
    {"PolygonOverflowsAfterScale", 1e30f, 1,
     [](engine::GameObject* g) {
       g->AddComponent<engine::PolygonCollider2D>()->SetPath({{-1e10f, -1}, {1e10f, -1}, {0, 1e10f}});
     }},
    {"PolygonInfinitePoint", 1, 1,
     [](engine::GameObject* g) { g->AddComponent<engine::PolygonCollider2D>()->SetPath({{-1, -1}, {1, -1}, {0, INFINITY}}); }},
    {"EdgeOverflowsAfterScale", 1, 10,
     [](engine::GameObject* g) { g->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-3e38f, 0}, {3e38f, 0}}); }},
};

INSTANTIATE_TEST_SUITE_P(Colliders, ShapeLimits, ::testing::ValuesIn(kUnfitShapes),
                         [](const ::testing::TestParamInfo<UnfitShape>& p) { return std::string(p.param.name); });

}  // namespace
