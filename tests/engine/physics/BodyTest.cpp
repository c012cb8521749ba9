/*
 * Checks how Rigidbody2D, the colliders and the transforms keep in step with each other. The tests
 * build objects with the fixture's helpers, change a body or a transform, run whole physics steps
 * of 0.02 s and compare positions, velocities or point queries with values worked out by hand.
 * Some changes show at once, such as impulses and transform writes seen by a query, while others,
 * such as MovePosition and forces, wait for the next step, so where Steps is called is part of
 * what is tested. Loops that reuse a spot destroy their objects and step once more before the next
 * case.
 */
#include "tests/engine/physics/PhysicsFixtures.h"

#include <cmath>

using engine::RigidbodyConstraints2D;
using engine::Vec2;

namespace {

using Bodies = phystest::PhysicsTest;

// The step length the expected values are built on. It has to equal the engine's own fixed step,
// since Steps counts steps and not seconds.
constexpr float kStep = 0.02f;

// The move must win over whatever else acts on the body: the last case has both gravity and drag
// during the step, yet has to land on the target and end with zero velocity.
TEST_F(Bodies, AMoveArrivesAtTheNextStepAndLeavesNoSpeedBehind) {
  struct Case {
    const char* name;
    engine::RigidbodyType2D type;
    float gravityScale;
    float drag;
  } cases[] = {{"kinematic", engine::RigidbodyType2D::Kinematic, 1, 0},
               {"dynamic probe", engine::RigidbodyType2D::Dynamic, 0, 0},
               {"falling, damped", engine::RigidbodyType2D::Dynamic, 1, 2}};
  for (const Case& c : cases) {
    engine::GameObject* g = Make(c.name, {1, 1});
    auto* rb = Add<engine::Rigidbody2D>(g);
    rb->bodyType = c.type;
    rb->gravityScale = c.gravityScale;
    rb->drag = c.drag;
    Circle(g, 0.25f);
    Steps(1);
    // The first step has already given the falling case a speed of about -0.19, so it is cleared
    // to let the move start from rest.
    rb->velocity = {};
    rb->MovePosition({1.5f, 0.8f});
    rb->MoveRotation(30);
    // Only x is compared, because the falling case has already dropped a little in y.
    EXPECT_FLOAT_EQ(g->transform().position().x, 1) << c.name << ": nothing moves before the step";
    Steps(1);
    EXPECT_NEAR(g->transform().position().x, 1.5f, 1e-4) << c.name;
    EXPECT_NEAR(g->transform().position().y, 0.8f, 1e-4) << c.name;
    EXPECT_NEAR(g->transform().rotation(), 30, 1e-3) << c.name;
    EXPECT_NEAR(rb->velocity.x, 0, 1e-4) << c.name;
    EXPECT_NEAR(rb->angularVelocity, 0, 1e-3) << c.name;
    engine.Destroy(g);
    Steps(1);
  }
}

// 350 and -10 are the same direction, so the first move must not turn the body at all. 340 is then
// 10 degrees further down, and the rotation reads -20 rather than 340 because the angle carries on
// from where it was.
TEST_F(Bodies, ARotationMoveTurnsTheShorterWay) {
  engine::GameObject* g = Make("Segment", {0, 0});
  auto* rb = MakeProbe(g);
  g->transform().localRotation = -10;
  Steps(1);
  rb->MoveRotation(350);
  Steps(1);
  EXPECT_NEAR(g->transform().rotation(), -10, 1e-3) << "350 is where it already is";
  rb->MoveRotation(340);
  Steps(1);
  EXPECT_NEAR(g->transform().rotation(), -20, 1e-3);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  engine::GameObject* g = Make("Block", {0, 0});
  auto* rb = MakeProbe(g);
  Circle(g, 0.25f);
  rb->velocity = {1, 0};
  Steps(1);
  // Written straight to the transform, with no call on the body. The next step must start from
  // here and still add the old velocity: 5 + 0.02 * 1 = 5.02.
  g->transform().localPosition = {5, 5, 0};
  EXPECT_EQ(rb->position(), (Vec2{5, 5})) << "the body is about to be where the transform is";
  Steps(1);
  EXPECT_NEAR(g->transform().position().x, 5 + kStep, 1e-4);
  EXPECT_NEAR(g->transform().position().y, 5, 1e-5);
  EXPECT_NEAR(rb->velocity.x, 1, 1e-5);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5 + kStep, 5}), g->GetComponent<engine::Collider2D>());

  // Unlike MovePosition, this shows in the transform without a step.
  rb->SetPosition({-3, 0});
  EXPECT_EQ(g->transform().position().xy(), (Vec2{-3, 0}));
}

TEST_F(Bodies, GravityScaleAndDragShapeTheFall) {
  struct Case {
    float gravityScale, drag;
  } cases[] = {{1, 0}, {0, 0}, {-1, 0}, {2, 0}, {1, 3}};
  for (const Case& c : cases) {
    engine::GameObject* g = Make("Block", {0, 0});
    auto* rb = Add<engine::Rigidbody2D>(g);
    rb->gravityScale = c.gravityScale;
    rb->drag = c.drag;
    Box(g, {0.5f, 0.5f});
    Steps(10);
    // Box2D: v += h g s, then v /= 1 + h drag, each step.
    float v = 0;
    // Gravity goes in before the damping. With scale 1 and drag 3 the first step gives -0.1962 /
    // 1.06 = -0.185; the other order would give -0.196. Without drag, ten steps add up to -1.962.
    for (int i = 0; i < 10; ++i) v = (v + kStep * -9.81f * c.gravityScale) / (1 + kStep * c.drag);
    EXPECT_NEAR(rb->velocity.y, v, 1e-3) << "scale " << c.gravityScale << ", drag " << c.drag;
    engine.Destroy(g);
    Steps(1);
  }
}

TEST_F(Bodies, GravityIsTheWorldsToSet) {
  // The default must be in force when the test starts, so no other test's gravity may carry over
  // into it.
  EXPECT_EQ(engine::Physics2D::gravity(), (Vec2{0, -9.81f}));
  engine::Physics2D::SetGravity({9.81f, 0});
  engine::GameObject* g = Make("Block", {0, 0});
  auto* rb = Add<engine::Rigidbody2D>(g);
  Box(g, {0.5f, 0.5f});
  Steps(5);
  // Sideways gravity for 5 steps: 5 * 0.02 * 9.81 = 0.981, with nothing left pulling down.
  EXPECT_NEAR(rb->velocity.x, 5 * kStep * 9.81f, 1e-3);
  EXPECT_NEAR(rb->velocity.y, 0, 1e-6);
}

TEST_F(Bodies, FrozenRotationHoldsAgainstAnOffCentreHit) {
  for (bool frozen : {false, true}) {
    engine::GameObject* floor = Make("Floor", {0, 0});
    Box(floor, {10, 1});
    engine::GameObject* plank = Make("Plank", {0, 0.75f});
    auto* rb = Add<engine::Rigidbody2D>(plank);
    Box(plank, {2, 0.2f});
    if (frozen) rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    // Only the plank's right end rests on the floor: its middle hangs past the floor's edge.
    floor->transform().localPosition = {5.5f, 0, 0};
    // The floor now begins at x = 0.5, while the plank spans -1 to 1 with its centre at 0. Its
    // underside is 0.15 above the floor, a fall of about 0.17 s, so 40 steps (0.8 s) leave ample
    // time to tip.
    Steps(40);
    if (frozen) {
      EXPECT_NEAR(plank->transform().rotation(), 0, 1e-4);
    } else {
      EXPECT_GT(std::fabs(plank->transform().rotation()), 1) << "without the freeze it tips";
    }
    engine.Destroy(floor);
    engine.Destroy(plank);
    Steps(1);
  }
}

// The body has a reason to move on both axes, a starting speed in x and gravity in y, so an axis
// that stays put does so because of the constraint. A frozen axis must read exactly 0, not just
// nearly.
TEST_F(Bodies, FrozenAxesKeepTheirPlace) {
  struct Case {
    RigidbodyConstraints2D c;
    bool xMoves, yMoves;
  } cases[] = {{RigidbodyConstraints2D::FreezePositionX, false, true},
               {RigidbodyConstraints2D::FreezePositionY, true, false},
               {RigidbodyConstraints2D::FreezePosition, false, false}};
  for (const Case& c : cases) {
    engine::GameObject* g = Make("Block", {0, 0});
    auto* rb = Add<engine::Rigidbody2D>(g);
    Box(g, {0.5f, 0.5f});
    rb->constraints = c.c;
    rb->velocity = {2, 0};
    Steps(5);
    Vec2 p = g->transform().position().xy();
    EXPECT_EQ(p.x != 0, c.xMoves) << static_cast<int>(c.c);
    EXPECT_EQ(p.y != 0, c.yMoves) << static_cast<int>(c.c);
    engine.Destroy(g);
    Steps(1);
  }
}

TEST_F(Bodies, ForcesAndImpulsesFollowTheMass) {
  engine::GameObject* g = Make("Block", {0, 0});
  auto* rb = MakeProbe(g);
  rb->mass = 4;
  Box(g, {1, 1});
  Steps(1);
  rb->AddForce({2, 0}, engine::ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity.x, 0.5f, 1e-5) << "an impulse changes the velocity at once";
  rb->AddForce({40, 0});
  Steps(1);
  EXPECT_NEAR(rb->velocity.x, 0.5f + kStep * 40 / 4, 1e-4);
  Steps(1);
  EXPECT_NEAR(rb->velocity.x, 0.5f + kStep * 40 / 4, 1e-4) << "a force lasts one step";
}

TEST_F(Bodies, KinematicBodiesMoveByTheirVelocityAndIgnoreGravity) {
  engine::GameObject* g = Make("Platform", {0, 0});
  auto* rb = Add<engine::Rigidbody2D>(g);
  rb->bodyType = engine::RigidbodyType2D::Kinematic;
  rb->velocity = {1, 0};
  rb->angularVelocity = 90;
  Box(g, {2, 0.2f});
  Steps(10);
  EXPECT_NEAR(g->transform().position().x, 10 * kStep, 1e-4);
  EXPECT_NEAR(g->transform().position().y, 0, 1e-6);
  // The angular velocity is in degrees per second: 10 * 0.02 * 90 = 18 degrees.
  EXPECT_NEAR(g->transform().rotation(), 10 * kStep * 90, 1e-2);
}

// Switching simulation off must end a running overlap as if the body had left, and switching it on
// must report a new entry. The counts run over the whole journal, so the second entry makes 2.
TEST_F(Bodies, AnUnsimulatedBodyStandsStillAndTouchesNothing) {
  engine::GameObject* area = Make("Area", {0, 0});
  Box(area, {2, 2}, true);
  Add<phystest::ContactLog>(area);
  engine::GameObject* g = Make("Block", {0, 0});
  auto* rb = Add<engine::Rigidbody2D>(g);
  Circle(g, 0.25f);
  Steps(2);
  ASSERT_EQ(phystest::Count("Area: TriggerEnter Block"), 1);
  rb->simulated = false;
  // Taken after the switch and compared exactly: gravity must not move the body by even a rounding
  // error.
  float y = g->transform().position().y;
  Steps(3);
  EXPECT_EQ(g->transform().position().y, y);
  EXPECT_EQ(phystest::Count("Area: TriggerExit Block"), 1);
  rb->simulated = true;
  Steps(1);
  EXPECT_EQ(phystest::Count("Area: TriggerEnter Block"), 2);
  EXPECT_LT(g->transform().position().y, y);
}

TEST_F(Bodies, ChildCollidersRideTheirParentsBody) {
  engine::GameObject* cart = Make("Cart", {0, 0});
  auto* rb = MakeProbe(cart);
  engine::GameObject* wheel = Make("Wheel", {1, 0}, cart);
  auto* c = Circle(wheel, 0.25f);
  EXPECT_EQ(c->attachedRigidbody(), rb);
  rb->velocity = {1, 0};
  Steps(5);
  EXPECT_NEAR(wheel->transform().position().x, 1 + 5 * kStep, 1e-4);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({1 + 5 * kStep, 0}), c);
  // The wheel now covers x from 0.85 to 1.35. At its starting place it reached down to 0.75, so
  // this point would still hit a shape that had been left behind.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.8f, 0}), nullptr);

  rb->SetEnabled(false);
  EXPECT_EQ(c->attachedRigidbody(), nullptr) << "without the body the wheel is static where it stands";
  // The cart stopped at x = 0.1, so the wheel's local 2 is 2.1 in the world. The query must see it
  // without a step in between.
  wheel->transform().localPosition = {2, 0, 0};
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2 + 5 * kStep, 0}), c);
}

TEST_F(Bodies, StaticCollidersFollowEveryMoveOfAnAncestor) {
  // Siblings under one turned parent, under a grandparent that moves between queries: each query
  // must see where the whole chain stands now.
  engine::GameObject* room = Make("Room", {0, 0});
  engine::GameObject* shelf = Make("Shelf", {2, 0}, room);
  shelf->transform().localRotation = 90;
  // Make's position is local to the parent: the shelf's 90 degree turn takes (1, 0) to (0, 1),
  // which puts this circle at (2, 1) in the world.
  auto* left = Circle(Make("Left", {1, 0}, shelf), 0.2f);
  auto* right = Circle(Make("Right", {-1, 0}, shelf), 0.2f);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, 1}), left);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, -1}), right);

  room->transform().localPosition = {0, 5, 0};
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, 6}), left);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, 4}), right);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, 1}), nullptr);

  shelf->transform().localRotation = 0;
  Steps(1);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 5}), left);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 5}), right);
}

TEST_F(Bodies, ScaleGrowsTheShapes) {
  engine::GameObject* g = Make("Post", {0, 0});
  // The circle's radius becomes 0.5 * 3 = 1.5, hence the probes just inside and just outside that
  // height.
  g->transform().localScale = {2, 3, 1};
  auto* c = Circle(g, 0.5f);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 1.45f}), c) << "a circle takes the larger axis";
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 1.55f}), nullptr);
  engine::GameObject* b = Make("Wall", {10, 0});
  // The negative scale must mirror the box, not give it a negative height. In x, the offset
  // becomes 0.5 and the width 2, so the box spans 9.5 to 11.5.
  b->transform().localScale = {2, -1, 1};
  auto* box = Box(b, {1, 1});
  box->offset = {0.25f, 0};
  EXPECT_EQ(engine::Physics2D::OverlapPoint({11.45f, 0}), box) << "offset scales too";
  EXPECT_EQ(engine::Physics2D::OverlapPoint({11.55f, 0}), nullptr);
  engine::Bounds2D bounds = box->bounds();
  EXPECT_NEAR(bounds.min.x, 9.5f, 1e-4);
  EXPECT_NEAR(bounds.max.x, 11.5f, 1e-4);
  EXPECT_NEAR(bounds.size().y, 1, 1e-4);
}

TEST_F(Bodies, SleepingBodiesWakeWhenTeleported) {
  engine::GameObject* floor = Make("Floor", {0, -0.5f});
  Box(floor, {10, 1});
  engine::GameObject* g = Make("Block", {0, 0.25f});
  auto* rb = Add<engine::Rigidbody2D>(g);
  Box(g, {0.5f, 0.5f});
  // Waits for the body to fall asleep by itself, with a limit of 200 steps so that a body that
  // never sleeps fails the check below instead of hanging the test.
  for (int i = 0; i < 200 && rb->IsAwake(); ++i) Steps(1);
  ASSERT_TRUE(rb->IsSleeping());
  g->transform().localPosition = {0, 3, 0};
  Steps(5);
  EXPECT_TRUE(rb->IsAwake());
  // A body left asleep would hang at exactly 3.
  EXPECT_LT(g->transform().position().y, 3);
}

}  // namespace

namespace {

// The impulse of 12 makes the mass visible: a speed of 6 means mass 2 from the field, and a speed
// of 2 means mass 6 from the 2 by 1 box at density 3.
TEST_F(Bodies, MassComesFromTheFieldOrFromTheShapes) {
  struct Case {
    const char* name;
    bool autoMass;
    Vec2 shapeAt;  // where the shape sits on the body
    float expectedMass;
  } cases[] = {{"set mass", false, {0, 0}, 2}, {"area times density", true, {0, 0}, 6},
               {"a shape far off the body's origin", false, {1000, 0}, 2}};
  float x = 0;
  for (const Case& c : cases) {
    engine::GameObject* g = Make(c.name, {x, 0});
    // The bodies of earlier cases stay in the world, so each new one is placed 10 further on,
    // clear of the boxes that are 2 wide.
    x += 10;
    auto* rb = MakeProbe(g);
    rb->mass = 2;
    rb->useAutoMass = c.autoMass;
    engine::GameObject* part = Make("Part", c.shapeAt, g);
    Box(part, {2, 1})->density = 3;
    Steps(1);
    rb->AddForce({12, 0}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity.x, 12 / c.expectedMass, 1e-4) << c.name;
    Steps(2);
    // With the shape 1000 away, the inertia about the body's origin is over a million times that
    // about the shape's own centre. The rotation must still come out as a number.
    EXPECT_TRUE(std::isfinite(g->transform().rotation())) << c.name;
  }
}

}  // namespace
