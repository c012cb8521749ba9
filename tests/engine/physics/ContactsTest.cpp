/*
 * Steps a small physics world by hand and checks the enter, stay and exit lines that ContactLog
 * components leave in the shared journal. Many tests call SetUpPair, which puts a moving probe
 * clear of a static area, then overlap the two with MoveProbe and run Steps so that the engine
 * finds the contact. A line carries the number of steps finished before it, so right after a step
 * its moments read step() - 1. Layers, colliders and objects are changed between steps, or inside
 * a hook, to pin down when the resulting exit or enter is told.
 */
#include "tests/engine/physics/PhysicsFixtures.h"

#include "engine/core/SceneLoader.h"

using engine::Vec2;
using phystest::Count;
using phystest::MomentsOf;

namespace {

class Contacts : public phystest::PhysicsTest {
 protected:
  // A probe body that can be teleported onto and off a static area.
  void SetUpPair(bool probeTrigger, bool areaTrigger) {
    // The probe's circle ends at x -4.5 and the area's box begins at -1, so the pair starts 3.5
    // units apart and the journal stays empty until a test moves the probe.
    probe = Make("Probe", {-5, 0});
    probeBody = MakeProbe(probe);
    probeCollider = Circle(probe, 0.5f, probeTrigger);
    Add<phystest::ContactLog>(probe);
    // The area gets no Rigidbody2D and so counts as static; the pair can meet only because the
    // probe has a dynamic body.
    area = Make("Area", {0, 0});
    areaCollider = Box(area, {2, 2}, areaTrigger);
    Add<phystest::ContactLog>(area);
  }
  // Sets the position outright instead of a velocity, so the overlap or the parting is noticed by
  // the next step. The probe has no parent, which makes its local position the world position.
  void MoveProbe(Vec2 p) { probe->transform().localPosition = {p, 0}; }

  engine::GameObject* probe = nullptr;
  engine::GameObject* area = nullptr;
  engine::Rigidbody2D* probeBody = nullptr;
  engine::CircleCollider2D* probeCollider = nullptr;
  engine::BoxCollider2D* areaCollider = nullptr;
};

struct PairCase {
  const char* name;
  bool probeTrigger, areaTrigger;
  const char* kind;
};

class ContactKinds : public Contacts, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactKinds, EnterOnceStayEachStepExitOnceToBothObjects) {
  const PairCase& c = GetParam();
  SetUpPair(c.probeTrigger, c.areaTrigger);
  Steps(2);
  ASSERT_TRUE(phystest::Journal().empty());

  MoveProbe({0, 0});
  Steps(1);
  // With two steps done before the move, the enter is journaled as @2 and step() then reads 3, so
  // entered is 2, the stays are @3 to @5 and the exit is @6.
  int64_t entered = step() - 1;  // hooks run before the engine counts the step
  Steps(3);
  MoveProbe({-5, 0});
  Steps(1);
  // Two more steps while apart would show a repeated exit or a late stay, because the lists below
  // are compared whole.
  Steps(2);

  const std::string k = c.kind;
  auto at = [](int64_t s) { return "@" + std::to_string(s); };
  std::vector<std::string> probeSees = {k + "Enter Area" + at(entered), k + "Stay Area" + at(entered + 1),
                                        k + "Stay Area" + at(entered + 2), k + "Stay Area" + at(entered + 3),
                                        k + "Exit Area" + at(entered + 4)};
  EXPECT_EQ(MomentsOf("Probe"), probeSees);
  std::vector<std::string> areaSees = {k + "Enter Probe" + at(entered), k + "Stay Probe" + at(entered + 1),
                                       k + "Stay Probe" + at(entered + 2), k + "Stay Probe" + at(entered + 3),
                                       k + "Exit Probe" + at(entered + 4)};
  EXPECT_EQ(MomentsOf("Area"), areaSees);
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactKinds,
                         ::testing::Values(PairCase{"TriggerArea", false, true, "Trigger"},
                                           PairCase{"TriggerProbe", true, false, "Trigger"},
                                           PairCase{"BothTriggers", true, true, "Trigger"},
                                           PairCase{"Solid", false, false, "Collision"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Contacts, AnEdgeEditedAtItsEndKeepsTheContactsOfItsOtherSegments) {
  // The arm: a trigger polyline whose tip moves every step while its root crosses a post.
  engine::GameObject* arm = Make("Arm", {0, 0});
  MakeProbe(arm);
  auto* edge = Add<engine::EdgeCollider2D>(arm);
  edge->isTrigger = true;
  Add<phystest::ContactLog>(arm);
  engine::GameObject* post = Make("Post", {0.5f, 0});
  Box(post, {0.2f, 0.2f});
  engine::GameObject* far = Make("Far", {3, 2});
  Box(far, {0.4f, 0.4f});
  edge->SetPoints({{0, 0}, {1, 0}, {1.5f, 0.5f}});
  Steps(1);
  for (int i = 1; i <= 30; ++i) {
    // The tip runs along y = x - 1 from (1.5, 0.5) to (3, 2), the middle of the far box, and meets
    // that box's lower left corner (2.8, 1.8) at about i = 26. The first segment is passed again
    // unchanged, so its contact with the post must outlive 30 reshapes.
    edge->SetPoints({{0, 0}, {1, 0}, {1.5f + i * 0.05f, 0.5f + i * 0.05f}});
    Steps(1);
  }
  EXPECT_EQ(MomentsOf("Arm").front(), "TriggerEnter Post@0");
  EXPECT_EQ(Count("Arm: TriggerExit Post"), 0) << "the untouched segment kept its contact";
  EXPECT_EQ(Count("Arm: TriggerEnter Post"), 1);
  EXPECT_EQ(Count("Arm: TriggerEnter Far"), 1) << "the moving segment reached the far box";
  edge->SetPoints({{0, 0}, {1, 0}});
  Steps(1);
  EXPECT_EQ(Count("Arm: TriggerExit Far"), 1) << "a segment taken away ends its contacts";
  EXPECT_EQ(Count("Arm: TriggerExit Post"), 0);
}

TEST_F(Contacts, KinematicBodiesMeetNoStaticColliderWhileADynamicProbeDoes) {
  struct Case {
    engine::RigidbodyType2D type;
    int enters;
  } cases[] = {{engine::RigidbodyType2D::Kinematic, 0}, {engine::RigidbodyType2D::Dynamic, 1}};
  for (const Case& c : cases) {
    phystest::Journal().clear();
    engine::GameObject* body = Make("Body", {0, 0});
    auto* rb = MakeProbe(body);
    rb->bodyType = c.type;
    Circle(body, 0.5f);
    engine::GameObject* trig = Make("Trigger", {0.2f, 0});
    Box(trig, {1, 1}, true);
    Add<phystest::ContactLog>(trig);
    Steps(3);
    EXPECT_EQ(Count("Trigger: TriggerEnter Body"), c.enters) << "body type " << static_cast<int>(c.type);
    engine.Destroy(body);
    engine.Destroy(trig);
    // Destruction waits for the end of a frame; without this step the old pair would still be
    // there when the next round begins.
    Steps(1);
  }
}

TEST_F(Contacts, TheLayerMatrixKeepsIgnoredLayersApart) {
  SetUpPair(false, true);
  probe->layer = engine::Layers::NameToLayer("Hand");
  area->layer = engine::Layers::NameToLayer("Rope");
  ASSERT_GE(probe->layer, 0);
  ASSERT_GE(area->layer, 0);
  MoveProbe({0, 0});
  Steps(3);
  EXPECT_TRUE(phystest::Journal().empty()) << "Hand and Rope do not collide in the shipped matrix";

  area->layer = engine::Layers::NameToLayer("Obstacle");
  Steps(1);
  EXPECT_EQ(Count("Probe: TriggerEnter Area"), 1) << "changing the layer refilters the collider";

  engine::Physics2D::IgnoreLayerCollision(probe->layer, area->layer);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(area->layer, probe->layer));
  Steps(1);
  EXPECT_EQ(Count("Probe: TriggerExit Area"), 1) << "an ignored pair's contact ends at the next step";
  // The shapes still overlap; the count staying at 1 shows that the ignored pair is not joined
  // again.
  Steps(2);
  EXPECT_EQ(Count("Probe: TriggerEnter Area"), 1);
}

TEST_F(Contacts, TurningAColliderOffEndsItsContactsAtOnceAndOnAgainAtTheNextStep) {
  SetUpPair(false, true);
  MoveProbe({0, 0});
  // The first step brings an enter and the second a stay, one line for each side, which is why the
  // counts without an object name are 2.
  Steps(2);
  ASSERT_EQ(Count("TriggerEnter"), 2);

  areaCollider->SetEnabled(false);
  EXPECT_EQ(Count("Probe: TriggerExit Area"), 1) << "exit is told inside the call that turns it off";
  EXPECT_EQ(Count("Area: TriggerExit Probe"), 1);
  Steps(2);
  EXPECT_EQ(Count("TriggerStay"), 2) << "only the one stay of the step before";

  areaCollider->SetEnabled(true);
  EXPECT_EQ(Count("TriggerEnter"), 2) << "nothing until a step";
  Steps(1);
  EXPECT_EQ(Count("Probe: TriggerEnter Area@" + std::to_string(step() - 1)), 1);
}

TEST_F(Contacts, DeactivatingAnObjectEndsItsContactsAndActivatingMakesThemAgain) {
  SetUpPair(false, true);
  MoveProbe({0, 0});
  Steps(1);
  area->SetActive(false);
  EXPECT_EQ(Count("Probe: TriggerExit Area"), 1);
  EXPECT_EQ(Count("Area: TriggerExit"), 0) << "an inactive object is told nothing";
  Steps(2);
  area->SetActive(true);
  Steps(1);
  EXPECT_EQ(Count("Probe: TriggerEnter Area"), 2);
  EXPECT_EQ(Count("Area: TriggerEnter Probe"), 2);
}

TEST_F(Contacts, DestroyingTheOtherObjectOnEnterIsSafe) {
  SetUpPair(false, true);
  auto* log = probe->GetComponent<phystest::ContactLog>();
  log->onTriggerEnter = [](engine::Collider2D* other) { engine::Destroy(other->gameObject()); };
  MoveProbe({0, 0});
  Steps(1);
  EXPECT_EQ(Count("Area: TriggerEnter"), 0) << "the doomed object's components are skipped";
  Steps(1);  // the area went at the end of the frame before
  EXPECT_EQ(MomentsOf("Probe").size(), 2u);
  EXPECT_EQ(Count("Probe: TriggerExit Area"), 1) << "its destruction ended the contact";
  Steps(2);
  EXPECT_EQ(MomentsOf("Probe").size(), 2u);
}

TEST_F(Contacts, TurningAColliderOffInsideAHookIsSafe) {
  SetUpPair(false, false);
  auto* log = probe->GetComponent<phystest::ContactLog>();
  // The contact is ended while its enter is still being told. The hook runs once, since a collider
  // that is off makes no new contact.
  log->onCollisionEnter = [this](const engine::Collision2D&) { probeCollider->SetEnabled(false); };
  MoveProbe({0, 0});
  Steps(1);
  // Both sides hear of the enter, then both of the exit that the hook caused.
  EXPECT_EQ(MomentsOf("Probe").size(), 2u);
  EXPECT_EQ(Count("Probe: CollisionExit Area"), 1);
  EXPECT_EQ(Count("Area: CollisionEnter Probe"), 1);
  EXPECT_EQ(Count("Area: CollisionExit Probe"), 1);
  Steps(2);
  EXPECT_EQ(phystest::Journal().size(), 4u);
}

TEST_F(Contacts, DisabledComponentsStillHearOfContacts) {
  SetUpPair(false, true);
  area->GetComponent<phystest::ContactLog>()->SetEnabled(false);
  MoveProbe({0, 0});
  Steps(1);
  EXPECT_EQ(Count("Area: TriggerEnter Probe"), 1);
}

TEST_F(Contacts, ReshapingAColliderKeepsItsContactButATriggerSwitchIsANewOne) {
  SetUpPair(false, false);
  MoveProbe({0, 0});
  Steps(1);
  // The new radius and offset are written as plain fields and the contact carries over: enter @0,
  // then stays @1 and @2, with step() at 3.
  probeCollider->radius = 0.7f;
  areaCollider->offset = {0.1f, 0};
  Steps(2);
  EXPECT_EQ(MomentsOf("Probe"),
            (std::vector<std::string>{"CollisionEnter Area@" + std::to_string(step() - 3),
                                      "CollisionStay Area@" + std::to_string(step() - 2),
                                      "CollisionStay Area@" + std::to_string(step() - 1)}));

  phystest::Journal().clear();
  // A solid contact does not turn into a trigger one: a single step ends the old kind and begins
  // the new, exit first, both @3.
  probeCollider->isTrigger = true;
  Steps(1);
  EXPECT_EQ(MomentsOf("Probe"), (std::vector<std::string>{"CollisionExit Area@" + std::to_string(step() - 1),
                                                           "TriggerEnter Area@" + std::to_string(step() - 1)}));
}

TEST_F(Contacts, ACollisionRecordFacesTheObjectItIsToldTo) {
  engine::GameObject* ground = Make("Ground", {0, 0});
  Box(ground, {10, 1});
  Add<phystest::ContactLog>(ground);
  engine::GameObject* ball = Make("Ball", {0, 1.5f});
  auto* rb = Add<engine::Rigidbody2D>(ball);
  Circle(ball, 0.5f);
  auto* ballLog = Add<phystest::ContactLog>(ball);
  rb->velocity = {0, -3};
  // The ball's lower side starts 0.5 above the ground's top and falls at least 0.06 a step, so
  // contact comes within about 9 steps; 50 only bounds the wait.
  for (int i = 0; i < 50 && ballLog->collisions.empty(); ++i) Steps(1);
  ASSERT_FALSE(ballLog->collisions.empty());

  // In a record, collider, gameObject and rigidbody are the other side, and the fields with
  // "other" in their name belong to the object being told.
  const engine::Collision2D& c = ballLog->collisions.front();
  EXPECT_EQ(c.collider->gameObject(), ground);
  EXPECT_EQ(c.otherCollider->gameObject(), ball);
  EXPECT_EQ(c.gameObject.Get(), ground);
  EXPECT_EQ(c.otherRigidbody.Get(), rb);
  EXPECT_FALSE(c.rigidbody) << "the ground is static";
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4) << "from the ground toward the ball";
  EXPECT_NEAR(c.contacts[0].point.y, 0.5f, 0.02f);
  // Velocity of the other side minus one's own: 0 - (-3) gives about 3, and the ground's record
  // below has the opposite sign.
  EXPECT_GT(c.relativeVelocity.y, 2.5f) << "the ground rises toward the falling ball";

  const engine::Collision2D& g = ground->GetComponent<phystest::ContactLog>()->collisions.front();
  EXPECT_NEAR(g.contacts[0].normal.y, -1, 1e-4);
  EXPECT_LT(g.relativeVelocity.y, -2.5f);
}

TEST_F(Contacts, ATemplateColliderTakesNoPartUntilCloned) {
  testsupport::WriteFile(dir.File("prefabs/Coin.json"),
                         R"({"objects": [{"name": "Coin", "components": [
                              {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
                              {"type": "ContactLog"}]}]})");
  // The template lies at the origin, where the hand is put, so the empty journal shows that the
  // overlap itself is not enough.
  engine::GameObject* coin = engine.LoadTemplate("prefabs/Coin.json");
  ASSERT_NE(coin, nullptr);
  engine::GameObject* hand = Make("Hand", {0, 0});
  MakeProbe(hand);
  Circle(hand, 0.3f);
  Steps(2);
  EXPECT_TRUE(phystest::Journal().empty());
  engine.Instantiate(coin);
  Steps(1);
  EXPECT_EQ(Count("Coin: TriggerEnter Hand"), 1);
}

}  // namespace
