/*
 * Asks rays and overlaps about colliders at known places and checks which one is returned, and
 * where. Several checks come in pairs just inside and just outside a shape, so that exact
 * geometry, not a bounding box, decides. Queries are often made right after objects are built,
 * without a physics step, so they must see colliders that no step has processed yet. ThreePosts
 * gives the shared scene for the tests on order, layers and starting points.
 */
#include "tests/engine/physics/PhysicsFixtures.h"

#include "engine/core/SceneLoader.h"

#include <cmath>

using engine::Physics2D::OverlapBox;
using engine::Physics2D::OverlapCircle;
using engine::Physics2D::OverlapCircleAll;
using engine::Physics2D::OverlapPoint;
using engine::Physics2D::Raycast;
using engine::Physics2D::RaycastAll;
using engine::Vec2;

namespace {

class Queries : public phystest::PhysicsTest {
 protected:
  int Layer(const char* name) {
    int l = engine::Layers::NameToLayer(name);
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and do not
    // compile in a function returning int.
    EXPECT_GE(l, 0) << name;
    return l;
  }
  uint32_t Mask(const char* name) { return 1u << Layer(name); }
  // Three posts on a line along +x, on the Obstacle, Block and Ignore Raycast layers.
  void ThreePosts() {
    // Along the x axis the posts cover 1.5 to 2.5, 4.5 to 5.5 and 7.5 to 8.5; the distances
    // expected of rays from the origin are their near sides.
    near = Make("Near", {2, 0});
    near->layer = Layer("Obstacle");
    nearCol = Box(near, {1, 1});
    far = Make("Far", {5, 0});
    far->layer = Layer("Block");
    farCol = Circle(far, 0.5f);
    hidden = Make("Hidden", {8, 0});
    hidden->layer = Layer("Ignore Raycast");
    Box(hidden, {1, 1});
  }
  engine::GameObject *near = nullptr, *far = nullptr, *hidden = nullptr;
  engine::Collider2D *nearCol = nullptr, *farCol = nullptr;
};

TEST_F(Queries, NothingIsHitBeforeAnyColliderExists) {
  EXPECT_FALSE(Raycast({0, 0}, {1, 0}));
  EXPECT_EQ(OverlapCircle({0, 0}, 5), nullptr);
  EXPECT_EQ(engine::PhysicsModule::Find(), nullptr) << "queries do not bring the world up";
}

TEST_F(Queries, ARayReportsTheNearestColliderOnItsLayers) {
  ThreePosts();
  struct Case {
    const char* name;
    uint32_t mask;
    float distance;
    const char* hit;  // null: no hit
    float at;
  } cases[] = {
      {"default mask", engine::Physics2D::DefaultRaycastLayers(), engine::Physics2D::kInfinity, "Near", 1.5f},
      {"blocks only", Mask("Block"), engine::Physics2D::kInfinity, "Far", 4.5f},
      {"too short", Mask("Block"), 4.4f, nullptr, 0},
      {"ignore raycast only when named", Mask("Ignore Raycast"), 100, "Hidden", 7.5f},
      {"nothing", 0, 100, nullptr, 0},
  };
  for (const Case& c : cases) {
    // The direction has length 3, yet distances come out in world units, so Raycast must normalize
    // it.
    engine::RaycastHit2D hit = Raycast({0, 0}, {3, 0}, c.distance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit) << c.name;
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name, c.hit) << c.name;
    EXPECT_NEAR(hit.point.x, c.at, 1e-4) << c.name;
    EXPECT_NEAR(hit.distance, c.at, 1e-4) << c.name;
    EXPECT_NEAR(hit.normal.x, -1, 1e-4) << c.name;
    // The fraction is the distance over the ray's length, 7.5 / 100 = 0.075 for the hidden post;
    // an endless ray gives no such ratio to compare.
    if (std::isfinite(c.distance)) {
      EXPECT_NEAR(hit.fraction, c.at / c.distance, 1e-4) << c.name;
    }
  }
  auto all = RaycastAll({0, 0}, {1, 0}, 10, engine::LayerMask::kEverything);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider.Get(), nearCol);
  EXPECT_EQ(all[1].collider.Get(), farCol);
  EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(Queries, ARayMissesTheColliderItStartsIn) {
  ThreePosts();
  engine::RaycastHit2D hit = Raycast({2, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.Get(), farCol);
}

TEST_F(Queries, TriggersAreSeenWhileQueriesHitTriggers) {
  engine::GameObject* g = Make("Zone", {2, 0});
  Box(g, {1, 1}, true);
  EXPECT_TRUE(Raycast({0, 0}, {1, 0}));
  EXPECT_NE(OverlapPoint({2, 0}), nullptr);
  engine::Physics2D::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Raycast({0, 0}, {1, 0}));
  EXPECT_EQ(OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(OverlapCircle({2, 0}, 1), nullptr);
}

TEST_F(Queries, DegenerateRaysHitNothingAndNeverAbort) {
  ThreePosts();
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    Vec2 origin, direction;
    float distance;
  } cases[] = {{"zero direction", {0, 0}, {0, 0}, 10},
               {"zero distance", {0, 0}, {1, 0}, 0},
               {"negative distance", {0, 0}, {1, 0}, -3},
               {"tiny direction", {0, 0}, {1e-9f, 0}, 10},
               {"not a number", {nan, 0}, {1, 0}, 10},
               {"far away, too short to move", {1e30f, 0}, {1, 0}, 1e-3f}};
  // In the last case 1e30 + 0.001 rounds back to 1e30 as a float, so the ray's two ends are equal
  // and it has no length. The tiny direction is treated like a zero one.
  for (const Case& c : cases) {
    EXPECT_FALSE(Raycast(c.origin, c.direction, c.distance)) << c.name;
    EXPECT_TRUE(RaycastAll(c.origin, c.direction, c.distance).empty()) << c.name;
  }
}

TEST_F(Queries, OverlapsTestTheShapesNotTheirBoxes) {
  engine::GameObject* ball = Make("Ball", {0, 0});
  auto* c = Circle(ball, 1);
  // Inside the circle's box, outside the circle.
  EXPECT_EQ(OverlapPoint({0.9f, 0.9f}), nullptr);
  // The centres are 1.70 apart: radii 1 and 0.4 do not add up to that, while 1 and 0.75 below do.
  EXPECT_EQ(OverlapCircle({1.2f, 1.2f}, 0.4f), nullptr);
  EXPECT_EQ(OverlapBox({1.6f, 0}, {1, 1}, 0), nullptr);
  EXPECT_EQ(OverlapPoint({0.6f, 0.6f}), c);
  EXPECT_EQ(OverlapCircle({1.2f, 1.2f}, 0.75f), c);
  // Unturned, the box begins at x 1.1; at 45 degrees its corner lies 0.71 from its centre and
  // reaches x 0.89, inside radius 1.
  EXPECT_EQ(OverlapBox({1.6f, 0}, {1, 1}, 45), c) << "turned, its corner reaches the circle";

  engine::GameObject* wall = Make("Wall", {5, 0});
  auto* w = Box(wall, {1, 1});
  // The wall ends at x 5.5, leaving a gap of 0.25, which lies between the two radii tried.
  EXPECT_EQ(OverlapCircle({5.75f, 0}, 0.24f), nullptr) << "no skin around a box";
  EXPECT_EQ(OverlapCircle({5.75f, 0}, 0.26f), w);
}

TEST_F(Queries, OverlapsFollowTheLayerMask) {
  ThreePosts();
  EXPECT_EQ(OverlapCircleAll({5, 0}, 4).size(), 2u) << "the default mask skips Ignore Raycast";
  EXPECT_EQ(OverlapCircleAll({5, 0}, 4, engine::LayerMask::kEverything).size(), 3u);
  EXPECT_EQ(OverlapCircle({5, 0}, 4, Mask("Block")), farCol);
  EXPECT_EQ(OverlapCircle({5, 0}, 4, engine::LayerMask::GetMask({"Stamp", "UI"})), nullptr);
}

TEST_F(Queries, APointerHookAsksForStampPropsNearTheFinger) {
  engine::GameObject* prop = Make("Stamp", {3, 3});
  prop->layer = Layer("Stamp");
  Box(prop, {1, 1}, true);
  ASSERT_TRUE(engine::GetPointerHooks().overlapCircle);
  uint32_t stamps = engine::LayerMask::GetMask({"Stamp"});
  // The prop's nearest corner (2.5, 2.5) is 0.71 away, within the radius of 1; from the origin it
  // is 3.54.
  EXPECT_TRUE(engine::GetPointerHooks().overlapCircle({2, 2}, 1.0f, stamps));
  EXPECT_FALSE(engine::GetPointerHooks().overlapCircle({2, 2}, 1.0f, Mask("Block")));
  EXPECT_FALSE(engine::GetPointerHooks().overlapCircle({0, 0}, 1.0f, stamps));
}

TEST_F(Queries, AConcaveOutlineIsSolidOnlyWhereItIs) {
  // An L: a 2x2 square with its top right quarter cut away.
  engine::GameObject* g = Make("L", {0, 0});
  auto* poly = Add<engine::PolygonCollider2D>(g);
  poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_EQ(OverlapPoint({0.5f, 0.5f}), poly);
  EXPECT_EQ(OverlapPoint({1.5f, 0.5f}), poly);
  EXPECT_EQ(OverlapPoint({0.5f, 1.5f}), poly);
  EXPECT_EQ(OverlapPoint({1.5f, 1.5f}), nullptr) << "the notch is empty";
  // The notch's two inner sides are both 0.6 away from this centre, between the radii 0.5 and 0.7.
  EXPECT_EQ(OverlapCircle({1.6f, 1.6f}, 0.5f), nullptr);
  EXPECT_EQ(OverlapCircle({1.6f, 1.6f}, 0.7f), poly);
  engine::RaycastHit2D hit = Raycast({3, 1.5f}, {-1, 0});
  ASSERT_TRUE(hit);
  // A convex hull of the points would stop the ray at x 1.5.
  EXPECT_NEAR(hit.point.x, 1, 1e-4) << "the ray enters the notch and hits its inner side";

  poly->points = {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}};  // the other winding
  EXPECT_EQ(OverlapPoint({1.5f, 0.5f}), poly);
  EXPECT_EQ(OverlapPoint({1.5f, 1.5f}), nullptr);
}

TEST_F(Queries, EdgesWithTooFewDistinctPointsHaveNoShapeAndNeverAbort) {
  engine::GameObject* g = Make("Arm", {0, 0});
  auto* edge = Add<engine::EdgeCollider2D>(g);
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    bool solid;
  } cases[] = {{"two equal points", {{1, 0}, {1, 0}}, false},
               {"points closer than Box2D allows", {{1, 0}, {1.003f, 0}}, false},
               {"a run of near-duplicates", {{-1, 0}, {-0.999f, 0}, {-0.998f, 0}, {1, 0}, {1.001f, 0}}, true},
               {"a real line", {{-1, 0}, {1, 0}}, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(edge->SetPoints(c.points));
    Steps(1);
    // The ray falls along x = 0 from y 1 to -1 and crosses lines between x -1 and 1. In the third
    // case the points near either end merge, leaving a line about 2 long.
    EXPECT_EQ(static_cast<bool>(Raycast({0, 1}, {0, -1}, 2)), c.solid) << c.name;
  }
  EXPECT_FALSE(edge->SetPoints({{3, 3}})) << "one point is refused";
  EXPECT_EQ(edge->pointCount(), 2);
  // Assigning the field skips the check in SetPoints, so building the shape has to cope with a
  // single point.
  edge->points = {{2, 2}};  // set directly, as data may
  Steps(1);
  EXPECT_FALSE(Raycast({0, 1}, {0, -1}, 2));
}

TEST_F(Queries, AnEdgeWithNearDuplicatesStillStopsABody) {
  engine::GameObject* g = Make("Rope", {0, 0});
  auto* edge = Add<engine::EdgeCollider2D>(g);
  ASSERT_TRUE(edge->SetPoints({{-2, 0}, {0, 0}, {0.002f, 0}, {2, 0.001f}}));
  // The ball comes down just inside the end at x 2, so the last point must survive the dropping of
  // near-duplicates; its centre rests one radius above the line.
  engine::GameObject* ball = Make("Ball", {1.999f, 1});
  Add<engine::Rigidbody2D>(ball);
  Circle(ball, 0.2f);
  Steps(60);
  EXPECT_NEAR(ball->transform().position().y, 0.2f, 0.02f) << "it rests on the line's last stretch";
}

}  // namespace
