// The rope in a small scene built in code: a camera, the thief with his skeleton, the rope rig
// (head, solid last segment, trigger along the rope) and whatever posts, targets or dangers a test
// adds. Frames are one physics step long.
#include "game/thief/Rope.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PrefStore.h"
#include "game/level/AnimControll.h"
#include "game/thief/Block.h"
#include "game/thief/GrapObj.h"
#include "game/thief/ThiefControll.h"
#include "tests/game/thief/Finger.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;
using game::GrapType;
using game::RopeController;

using thieftest::kFrame;
// The thief has no parent, so this local position is also his place in the world. The z of 0
// matches the plane the targets and posts stand on.
const Vec3 kThief{-1.5f, -3.2f, 0};
const Vec2 kRest{-0.8f, -2.5f};  // where the head rests
// The offset from kRest is (1.6, 3.1), about 3.49 units. At the return speed of 0.015 per step the
// way home takes some 233 steps, which fits the 600-step limit of UntilHome.
const Vec2 kFar{0.8f, 0.6f};     // a target's place, a straight cast away

// SetUp wires the rig by hand and runs one frame. A test then sends touches, lets frames pass, and
// reads the controller's public fields together with the events its listeners noted.
class RopeTest : public ::testing::Test {
 protected:
  // Both clocks are kept because a test may slow the game: t is the engine's time, rt its real
  // time. The pause after a return is measured with rt.
  struct Event {
    std::string what;
    double t, rt;
  };

  void SetUp() override {
    // SetPrefs gets a bare pointer, so the fixture must keep the store alive until TearDown has
    // taken the pointer back.
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    // Instances and the warn-once memory are static and outlive a test, so each test starts by
    // emptying them.
    engine::Instances::Clear();
    engine::Log::ResetWarnOnce();
    e.assetsDir = testsupport::AssetsDir();

    thieftest::MakeLevelCamera(e);

    thiefObj = e.CreateGameObject("Thief");
    thiefObj->transform().localPosition = kThief;
    body = e.CreateGameObject("Body", thiefObj);  // the first child: what flies
    body->transform().localScale = {0.55f, 0.55f, 1};
    skeleton = body->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData = {"skeletons/thief.json"};
    skeleton->animationName = "idle";
    skeleton->Initialize();
    anim = body->AddComponent<game::AnimControll>();
    anim->ani = skeleton;

    GameObject* ropeObj = e.CreateGameObject("Rope", thiefObj);
    line = ropeObj->AddComponent<engine::LineRenderer>();
    head = e.CreateGameObject("Head", ropeObj);
    head->tag = "Hand";
    head->layer = Layer("Hand");
    headBody = Probe(head);
    // The head may move but not turn; the hook and the holder are its children and would turn with
    // it.
    headBody->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
    auto* headCol = head->AddComponent<engine::CircleCollider2D>();
    headCol->radius = 0.15f;
    headCol->isTrigger = true;
    head->AddComponent<game::RopeHead>();
    hook = e.CreateGameObject("Hook", head);
    holder = e.CreateGameObject("Holder", head);

    GameObject* segment = e.CreateGameObject("Segment", ropeObj);
    segment->tag = "RopCollider";
    segment->layer = Layer("Rope");
    Probe(segment);
    // This edge stays solid, so it can report the contacts that bend the rope. The edge along the
    // whole rope below is a trigger on a fully frozen body: it notices overlaps without pushing or
    // being pushed.
    auto* segmentEdge = segment->AddComponent<engine::EdgeCollider2D>();
    GameObject* along = e.CreateGameObject("Trigger", ropeObj);
    along->tag = "Rope";
    along->layer = Layer("Rope");
    Probe(along)->constraints = engine::RigidbodyConstraints2D::FreezeAll;
    auto* alongEdge = along->AddComponent<engine::EdgeCollider2D>();
    alongEdge->isTrigger = true;

    rope = ropeObj->AddComponent<RopeController>();
    rope->ropeHead = headBody;
    rope->ropeLine = line;
    rope->ropeCollider = segmentEdge;
    rope->handImgObj = hook;
    rope->ropeKinematicTrigger = alongEdge;
    rope->targetHolder = holder;
    rope->unConnectColor = kPlain;
    rope->connectColor = kConnected;

    thief = thiefObj->AddComponent<game::ThiefControll>();
    thief->rope = rope;
    thief->main = skeleton;
    thief->anim_main = anim;
    thief->armBoneName = "r_arm5";
    thief->CustomHand = true;
    // Fixes the resting point at kRest instead of leaving it to the skeleton's pose, so tests can
    // compare the head with a known place to within 1e-5.
    thief->customHandPos = Vec3{kRest};
    thief->startAction.AddListener([this] { Note("start"); });
    thief->loseAction.AddListener([this] { Note("lose"); });
    // The first frame runs only after all the fields above are set. The rope is still not built
    // after it, which the test of early touches depends on.
    Frames(1);
  }
  // The prefs pointer is cleared here because the members, the store among them, are destroyed
  // after TearDown.
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
  // Without gravity the parts stay where the rope puts them, and without sleep they go on being
  // simulated while the finger holds still.
  static Rigidbody2D* Probe(GameObject* g) {
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
    return rb;
  }

  void Note(const std::string& what) { events.push_back({what, e.time(), e.realtime()}); }
  int Count(const std::string& what) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& ev : events) n += ev.what == what;
    return n;
  }
  // Returns the first match, or null if there is none. The pointer goes into the vector, so a
  // later Note may invalidate it.
  const Event* Find(const std::string& what) const {
    for (const auto& ev : events)
      if (ev.what == what) return &ev;
    return nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }
  void UntilBuilt() {
    // Building takes several frames after SetUp; the limit of 20 turns a rope that never gets
    // built into a failure instead of an endless loop.
    for (int i = 0; i < 20 && !rope->built(); ++i) Frames(1);
    ASSERT_TRUE(rope->built());
  }
  // A touch also lets time pass: the test of early touches gets the rope built by sending moves
  // alone.
  void Touch(engine::TouchAction a, Vec2 world) { thieftest::Touch(e, a, world); }
  // Finger down at the first point, along the others at even speed, then held still.
  void Drag(std::vector<Vec2> path, double seconds, double hold) {
    // The finger is still down afterwards, so a test can look at the held rope before it calls
    // Release.
    thieftest::Drag(e, path, seconds, hold);
  }
  void Release(Vec2 at) { Touch(engine::TouchAction::Up, at); }
  // From the resting head straight to `at`, held until the head has settled, and let go.
  void CastTo(Vec2 at) {
    Drag({kRest, at}, 0.8, 1.2);
    Release(at);
  }

  GameObject* Target(const std::string& name, Vec2 at, GrapType type, float radius = 0.3f) {
    // The shelf gives the target a parent of its own. A change of parent to the holder then shows
    // that the target was taken, and an unchanged one that it was left.
    GameObject* shelf = e.CreateGameObject(name + " Shelf");
    GameObject* g = e.CreateGameObject(name, shelf);
    g->layer = Layer("Target");
    g->transform().SetPosition({at, 0});
    auto* c = g->AddComponent<engine::CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = true;
    auto* grab = g->AddComponent<game::GrapObj>();
    grab->type = type;
    // The two notes tell the moments apart: ".pre" is written when the release catches the target,
    // ".after" when the rope's work with it is done.
    grab->preAction.AddListener([this, name] { Note(name + ".pre"); });
    grab->action.AddListener([this, name] { Note(name + ".after"); });
    return g;
  }
  // The collider is solid, so the last segment makes real contacts with it. Tests that call Wrap
  // themselves use a bare collider instead.
  GameObject* Post(Vec2 at, float radius) {
    GameObject* g = e.CreateGameObject("Post");
    g->layer = Layer("Obstacle");
    g->transform().SetPosition({at, 0});
    g->AddComponent<engine::CircleCollider2D>()->radius = radius;
    g->AddComponent<game::Obstance>();
    return g;
  }
  // Steps until the head is back at its resting point on a two-point rope (or the limit).
  bool UntilHome(int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      // The check comes before the step, so a rope already at home costs no frame. Two points
      // means no bends are left; the distance alone would not show that.
      if (rope->positions.size() == 2 && (rope->positions[1] - kRest).Length() < 1e-5f) return true;
      Frames(1);
    }
    return false;
  }
  // This is the physics body's place. During a drag the rope's last point lags one step behind it.
  Vec2 HeadAt() const { return headBody->position(); }
  // A bend made as the last segment's contact at `c` with `post` would make it.
  void Wrap(GameObject* post, Vec2 c) {
    // The contact handler is called directly and no frame runs, so the test alone decides where
    // and when the bend appears.
    engine::Collision2D hit;
    hit.contacts.push_back({c, {0, 1}, 0});
    rope->OnRopeCollider(hit, post);
  }

  static constexpr engine::Color kPlain{0.9f, 0.8f, 0.6f, 1};
  static constexpr engine::Color kConnected{0.4f, 1, 0.4f, 1};

  testsupport::TempDir dir;
  // Declared before the engine and therefore destroyed after it.
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  GameObject *thiefObj, *body, *head, *hook, *holder;
  engine::SkeletonAnimation* skeleton;
  game::AnimControll* anim;
  engine::LineRenderer* line;
  Rigidbody2D* headBody;
  RopeController* rope;
  game::ThiefControll* thief;
  std::vector<Event> events;
};

TEST_F(RopeTest, TheHeadClosesSixPercentOfTheWayToTheFingerEachStep) {
  UntilBuilt();
  EXPECT_NEAR((HeadAt() - kRest).Length(), 0, 1e-5) << "the head rests where the thief holds it";
  // The finger lands exactly on the head, so the offset kept during the drag is zero and the goal
  // is simply the finger's place.
  Touch(engine::TouchAction::Down, kRest);
  Touch(engine::TouchAction::Move, kRest + Vec2{2, 2});
  EXPECT_TRUE(line->enabled()) << "the first drag shows the rope";
  EXPECT_TRUE(hook->activeSelf());
  Frames(1);  // the first step of the drag sets the goal
  const Vec2 goal = rope->lastPoint.xy();
  EXPECT_NEAR((goal - kRest - Vec2{2, 2}).Length(), 0, 1e-3) << "the goal keeps the touch's offset from the head";
  double before = (goal - HeadAt()).Length();
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    const double now = (goal - HeadAt()).Length();
    // The ratio is checked, not the distance: a gap of 2.0 becomes 1.88, then about 1.767. Each
    // step must be measured against the one before.
    EXPECT_NEAR(now / before, 0.94, 1e-3) << "step " << i;
    before = now;
  }
  // The gap before the last step was before / 0.94, and the step covered 6 percent of it. With
  // 0.94 left, the gap was 1.0 and the head moved 0.06.
  EXPECT_NEAR((rope->positions.back() - HeadAt()).Length(), 0.06 * before / 0.94, 1e-3)
      << "the rope's last point is where the head was at the start of the step";
}

TEST_F(RopeTest, TouchesBeforeTheRopeIsBuiltAreIgnoredAndTheStartEventRunsOnce) {
  ASSERT_FALSE(rope->built());
  Touch(engine::TouchAction::Down, kRest);
  Touch(engine::TouchAction::Move, kRest + Vec2{0.3f, 0.3f});
  Touch(engine::TouchAction::Move, kRest + Vec2{0.6f, 0.6f});
  ASSERT_FALSE(rope->built()) << "the drag above happened before the rope was built";
  EXPECT_FALSE(rope->isMoving);
  EXPECT_FALSE(rope->isTap);
  EXPECT_EQ(Count("start"), 0);

  // No new Down is sent: the finger already on the screen starts the cast as soon as the rope is
  // built and it moves again.
  for (int i = 0; i < 10; ++i) Touch(engine::TouchAction::Move, kRest + Vec2{0.6f, 0.6f + 0.05f * i});
  ASSERT_TRUE(rope->built());
  EXPECT_TRUE(rope->isMoving);
  EXPECT_EQ(Count("start"), 1);
  EXPECT_TRUE(anim->checkAni("stealing"));
  Release(kRest + Vec2{0.6f, 1.0f});
  // A second drag, from a different place, shows that the count does not depend on where the
  // finger lands.
  Drag({{0, 0}, {0.5f, 0.5f}}, 0.2, 0.1);
  EXPECT_EQ(Count("start"), 1) << "only the first drag after the rope is built starts the steal";
}

TEST_F(RopeTest, TheRopeWrapsARoundPostJustOutsideItAndUnwrapsWhenSwungBack) {
  UntilBuilt();
  GameObject* post = Post({0, -1}, 0.3f);
  // Out to the right, then up: the rope sweeps round into the post's lower right side.
  Drag({kRest, {1.2f, -2.5f}, {1.2f, 1.5f}}, 2.0, 0.6);
  ASSERT_GE(rope->nodes.size(), 1u);
  // Each bend adds two points between the thief's end and the head, so one bend makes four points.
  // The points and the bends must change together.
  ASSERT_EQ(rope->positions.size(), 2 + 2 * rope->nodes.size());
  const game::NodeInfo& n = rope->nodes[0];
  EXPECT_EQ(n.obstance.Get(), post);
  // The post's radius of 0.3 plus the 0.1 gap gives 0.4 from its centre. The gap keeps the rope's
  // own line off the collider it bends round.
  EXPECT_NEAR((n.linearPos1 - Vec2{0, -1}).Length(), 0.4f, 0.01f) << "0.1 outside the circle";
  EXPECT_NEAR((n.linearPos2 - Vec2{0, -1}).Length(), 0.4f, 0.01f);
  EXPECT_EQ(rope->positions[1], n.linearPos1);
  EXPECT_EQ(rope->positions[2], n.linearPos2);
  EXPECT_EQ(line->positionCount(), static_cast<int32_t>(rope->positions.size()));

  // The finger goes back in steps of 0.1, about 40 of them, so the rope swings back round the post
  // gradually instead of jumping across it.
  for (Vec2 p{1.2f, 1.5f}; p.y > -2.5f; p.y -= 0.1f) Touch(engine::TouchAction::Move, p);
  // The head trails the finger. In 40 steps its gap shrinks to 0.94 to the power of 40, about 8
  // percent, which is enough to finish the unwrapping.
  Frames(40);
  EXPECT_TRUE(rope->nodes.empty());
  EXPECT_EQ(rope->positions.size(), 2u);
  EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(RopeTest, ABendComesOffOnlyPastNinetyFiveDegreesOrWhenTheRopeDoublesBack) {
  UntilBuilt();
  // The post stands at the origin, so the length of a bend point is also its distance from the
  // centre.
  GameObject* post = e.CreateGameObject("Post");
  post->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
  rope->ready = true;
  struct Case {
    const char* what;
    // Angles are turned from straight down, (0, -1): 94 degrees gives about (0.998, 0.070) and 96
    // about (0.995, 0.105), one on each side of the 95-degree limit. The last case points 30
    // degrees to the other side, well under the limit, so it is the doubling back that undoes the
    // bend.
    Vec2 out;  // from the second bend point to the head
    bool undone;
  } cases[] = {
      {"94 degrees from the centre", {std::sin(94 / 57.29578f), -std::cos(94 / 57.29578f)}, false},
      {"96 degrees from the centre", {std::sin(96 / 57.29578f), -std::cos(96 / 57.29578f)}, true},
      {"doubled back under the post", {-0.5f, -0.866f}, true},
  };
  for (const Case& c : cases) {
    // The bends, the points and the line's count are reset together so that no case inherits the
    // bend of the one before.
    rope->nodes.clear();
    rope->positions = {{-2, 0.3f}, {1, -1}};
    line->SetPositionCount(2);
    Wrap(post, {0, 0.3f});  // the rope ran along +x over the top of the post
    ASSERT_EQ(rope->nodes.size(), 1u);
    const game::NodeInfo n = rope->nodes[0];
    EXPECT_NEAR(n.linearPos1.y, 0.4f, 1e-4) << c.what;
    EXPECT_NEAR(n.linearPos2.Length(), 0.4f, 1e-4) << c.what;

    // This contact lies about 0.1 from the first. Without the merging, a rope resting on a post
    // would gain a bend with each contact.
    Wrap(post, {0.1f, 0.29f});
    EXPECT_EQ(rope->nodes.size(), 1u) << "a second contact near the last bend adds nothing";

    const Vec2 headAt = n.linearPos2 + c.out;
    // The result tells whether the bend was taken off. If so, its two points go and the given head
    // position becomes the rope's end.
    EXPECT_EQ(rope->UncollisionLasestNode(headAt), c.undone) << c.what;
    EXPECT_EQ(rope->positions.size(), c.undone ? 2u : 4u) << c.what;
    if (c.undone) {
      EXPECT_EQ(rope->positions.back(), headAt) << c.what;
    }
  }
}

TEST_F(RopeTest, AFollowTargetComesHomeInTheHolderAndItsEventRunsAfterARealPause) {
  UntilBuilt();
  GameObject* loot = Target("Loot", kFar, GrapType::Follow);
  // CastTo would let go at once; here the finger stays down so that the held state can be checked
  // first.
  Drag({kRest, kFar}, 0.8, 1.2);
  ASSERT_TRUE(rope->atTheEndPos);
  EXPECT_EQ(line->startColor, kConnected);
  EXPECT_EQ(rope->grapObj.target.Get(), loot);

  Release(kFar);
  EXPECT_TRUE(rope->isBack);
  EXPECT_EQ(loot->transform().parent(), holder);
  EXPECT_EQ(Count("Loot.pre"), 1);
  EXPECT_EQ(line->startColor, kPlain);
  EXPECT_TRUE(rope->col->isTrigger) << "the way home passes through everything";

  // These frames let the return get under way, so the step measured next is a full one.
  Frames(2);
  Vec2 a = rope->positions.back();
  Frames(1);
  EXPECT_NEAR((rope->positions.back() - a).Length(), 0.015f, 1e-4) << "0.015 per physics step";
  // The tolerance is a little more than one step of 0.015, since the loot may trail the head by a
  // step.
  EXPECT_NEAR((loot->transform().position().xy() - HeadAt()).Length(), 0, 0.02) << "carried by the head";

  ASSERT_TRUE(UntilHome());
  Frames(1);  // the return sees it is home and starts its pause
  const double home = e.realtime();
  e.SetTimeScale(0.5f);  // the pause is real time: slowing the game does not stretch it
  // At 0.02 s a frame, 9 frames are 0.18 s, just short of the 0.2 s pause; 3 more make 0.24 s. On
  // the slowed clock only 0.12 s would have passed by then, so a pause in game time would fail the
  // next check.
  Frames(9);
  EXPECT_EQ(Count("Loot.after"), 0);
  Frames(3);
  ASSERT_EQ(Count("Loot.after"), 1);
  // The tolerance is one frame and a little more, because the event can only run on a frame.
  EXPECT_NEAR(Find("Loot.after")->rt - home, 0.2, 0.021);
  EXPECT_EQ(loot->transform().parent(), holder);
  EXPECT_EQ(Count("Loot.pre"), 1);
  EXPECT_TRUE(rope->isBack) << "a Follow target ends the rope's work";
}

TEST_F(RopeTest, AStaticTargetFliesTheThiefAlongTheRopeHangingByHisArm) {
  UntilBuilt();
  Target("Ring", kFar, GrapType::Static);
  CastTo(kFar);
  ASSERT_TRUE(rope->isBack);
  EXPECT_EQ(Count("Ring.pre"), 1);
  EXPECT_TRUE(anim->checkAni("fly"));
  const Vec2 headAt = HeadAt();
  const Vec3 bodyStart = body->transform().position();
  int flying = 0;
  // Here the rope shortens from the thief's end: its first point travels to the head, and the
  // flight is over when the two meet.
  for (; flying < 600 && (rope->positions[0] - headAt).Length() > 1e-5f; ++flying) {
    Frames(1);
    // Checked on each frame, not just at the end, so that an arm slipping off the rope in
    // mid-flight is noticed.
    ASSERT_NEAR((thief->GetBornArmPos().xy() - rope->positions[0]).Length(), 0, 1e-3) << "frame " << flying;
  }
  ASSERT_LT(flying, 600);
  EXPECT_GT((body->transform().position() - bodyStart).Length(), 2.0f);
  EXPECT_NEAR((HeadAt() - headAt).Length(), 0, 1e-4) << "the head stays where it caught";
  EXPECT_EQ(Count("Ring.after"), 0);
  // The event waits for a pause after the arrival, so it is absent just before these 0.24 s and
  // present after them.
  Frames(12);
  EXPECT_EQ(Count("Ring.after"), 1);
  EXPECT_TRUE(rope->isBack);
}

// OneTouch and MultiTouch: the rope comes home alone, the target's two events run once, and
// only MultiTouch lets the rope be cast again.
class RopeTouchTest : public RopeTest, public ::testing::WithParamInterface<GrapType> {};

TEST_P(RopeTouchTest, TheRopeComesHomeAloneAndTheTargetFiresOncePerCast) {
  const bool castsAgain = GetParam() == GrapType::MultiTouch;
  UntilBuilt();
  GameObject* button = Target("Button", kFar, GetParam());
  CastTo(kFar);
  ASSERT_TRUE(UntilHome());
  Frames(15);
  EXPECT_EQ(Count("Button.pre"), 1);
  EXPECT_EQ(Count("Button.after"), 1);
  EXPECT_NE(button->transform().parent(), holder) << "only Follow carries its target";
  // isBack doubles as the lock on new casts: it stays set after OneTouch and is cleared after
  // MultiTouch.
  EXPECT_EQ(rope->isBack, !castsAgain);

  // A release over some other trigger, one that is no target: the old target does not fire again.
  GameObject* lamp = e.CreateGameObject("Lamp");
  // The lamp shares the targets' layer and is a trigger, but has no GrapObj. The head can end on
  // it, yet there is nothing to fire.
  lamp->layer = Layer("Target");
  lamp->transform().SetPosition({-1.5f, 0, 0});
  auto* lampCol = lamp->AddComponent<engine::CircleCollider2D>();
  lampCol->radius = 0.3f;
  lampCol->isTrigger = true;
  Drag({kRest, {-1.5f, 0}}, 0.5, 0.8);
  // After OneTouch the drag must be ignored altogether, so the finger over the lamp sets neither
  // flag.
  EXPECT_EQ(rope->isMoving, castsAgain);
  EXPECT_EQ(rope->atTheEndPos, castsAgain);
  Release({-1.5f, 0});
  Frames(30);
  EXPECT_EQ(Count("Button.pre"), 1);
  EXPECT_EQ(Count("Button.after"), 1);
  if (!castsAgain) return;

  // From there to the target again: a second cast fires a second time.
  Drag({{-1.5f, 0}, kFar}, 0.8, 1.2);
  Release(kFar);
  // Waits for the second event itself, with the same limit of 600 steps, so the pause at home is
  // covered too.
  for (int i = 0; i < 600 && Count("Button.after") < 2; ++i) Frames(1);
  EXPECT_EQ(Count("Button.pre"), 2);
  EXPECT_EQ(Count("Button.after"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RopeTouchTest, ::testing::Values(GrapType::OneTouch, GrapType::MultiTouch),
                         [](const auto& p) { return p.param == GrapType::OneTouch ? "OneTouch" : "MultiTouch"; });

// MultiObject: the targets the head touches on its way home join the holder; their number must be
// the thief's count. The parameter: whether a second target lies on the way.
class RopeMultiObjectTest : public RopeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RopeMultiObjectTest, TheTargetsBroughtHomeMustMatchTheThiefsCount) {
  const bool both = GetParam();
  UntilBuilt();
  thief->objs = 2;
  GameObject* far = Target("Far", kFar, GrapType::MultiObject, 0.25f);
  // Halfway is (0, -0.95), about 1.74 from the far target, so the two circles of 0.25 do not
  // overlap and the head meets them one at a time.
  GameObject* near = both ? Target("Near", (kRest + kFar) * 0.5f, GrapType::MultiObject, 0.25f) : nullptr;
  CastTo(kFar);
  ASSERT_TRUE(UntilHome());
  Frames(15);
  EXPECT_EQ(far->transform().parent(), holder);
  if (near) {
    EXPECT_EQ(near->transform().parent(), holder);
  }
  EXPECT_EQ(holder->transform().childCount(), both ? 2u : 1u);
  // The sum leaves open which target's event runs, but not how often: once for the whole set, and
  // not at all when one is missing.
  EXPECT_EQ(Count("Far.after") + Count("Near.after"), both ? 1 : 0);
  EXPECT_EQ(Count("lose"), both ? 0 : 1) << "the thief's lose event runs instead";
}

INSTANTIATE_TEST_SUITE_P(Counts, RopeMultiObjectTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "TwoOfTwo" : "OneOfTwo"; });

TEST_F(RopeTest, ALimitedRopeHoldsTheHeadAtItsLengthAndNeverThrowsItPastTheLastBend) {
  UntilBuilt();
  Touch(engine::TouchAction::Down, kRest);
  Touch(engine::TouchAction::Move, kRest + Vec2{0.1f, 0.1f});
  rope->isLimitRope = true;  // a level turns it on once the rope is built
  rope->maxRopeLength = 1.0f;
  // The finger ends 4 units right and 4 up, about 5.7 from the resting head, so the limit of 1.0
  // is what stops the head and not the finger.
  for (int i = 0; i < 40; ++i) Touch(engine::TouchAction::Move, kRest + Vec2{0.1f + 0.1f * i, 0.1f + 0.1f * i});
  Frames(20);
  EXPECT_LT((HeadAt() - rope->positions[0]).Length(), 1.05f);
  EXPECT_GT((HeadAt() - rope->positions[0]).Length(), 0.9f);
  EXPECT_EQ(line->startColor, (engine::Color{1, 0, 0, 1})) << "red at the limit";

  // A bend that already uses more than the whole length leaves nothing for the last segment.
  GameObject* post = e.CreateGameObject("Post");
  post->transform().SetPosition({1.5f, 1.5f, 0});
  post->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
  // The bend lies some 4.5 units from the rope's start, so the fixed part alone exceeds the limit
  // of 1.0 and the last segment's allowance would be about -3.5.
  Wrap(post, {1.2f, 1.5f});
  ASSERT_EQ(rope->nodes.size(), 1u);
  ASSERT_GT(rope->GetStaticRopeLength(), 1.0f);
  // Copied before the frame, so the head is compared with the bend as it was made.
  const Vec2 bend = rope->nodes[0].linearPos2;
  Frames(1);
  // Held at the bend (the post nudges it a little); a negative allowance would throw it ~3 beyond.
  EXPECT_LT((HeadAt() - bend).Length(), 0.1f) << "the head is held at the bend, not thrown beyond it";
  EXPECT_EQ(line->startColor, (engine::Color{1, 0, 0, 1}));
}

TEST_F(RopeTest, ADangerAcrossTheRopeSendsItHomeTheLosingWayWithoutTheTargetsEvents) {
  UntilBuilt();
  GameObject* loot = Target("Loot", kFar, GrapType::Follow);
  GameObject* shelf = loot->transform().parent();
  GameObject* laser = e.CreateGameObject("Laser");
  laser->layer = Layer("Obstacle");
  // Parked far from the rope so that the cast can reach its target first.
  laser->transform().SetPosition({10, 10, 0});
  laser->AddComponent<engine::BoxCollider2D>()->size = {0.6f, 0.1f};
  auto* danger = laser->AddComponent<game::BlockObj>();
  danger->handBack = true;

  Drag({kRest, kFar}, 0.8, 1.2);
  ASSERT_TRUE(rope->atTheEndPos);
  ASSERT_EQ(rope->grapObj.target.Get(), loot);
  // The middle of the rope, about (0, -0.95), is well away from the head and the target, so the
  // danger touches the rope alone.
  const Vec2 mid = (rope->positions.front() + rope->positions.back()) * 0.5f;
  laser->transform().SetPosition({mid, 0});  // the beam switches on across the rope
  Frames(2);
  ASSERT_TRUE(danger->isLosed);
  EXPECT_TRUE(rope->isHit);
  Release(kFar);
  EXPECT_FALSE(rope->isBack) << "a hit rope ignores the release";
  // 15 frames are 0.3 s, time enough for the obstacle's delay to run out.
  Frames(15);
  EXPECT_TRUE(rope->isBack) << "the obstacle sends it home after its delay";
  EXPECT_TRUE(anim->checkAni("steal_lose"));
  ASSERT_TRUE(UntilHome());
  Frames(20);
  // The loot had been the rope's target when the danger struck. Its old parent shows that it was
  // left behind, and the zero counts that neither event ran on the way or after the arrival.
  EXPECT_EQ(loot->transform().parent(), shelf);
  EXPECT_EQ(Count("Loot.pre"), 0);
  EXPECT_EQ(Count("Loot.after"), 0);

  // The same drag as the one that worked before, cut short: the head not moving at all is the
  // point, so it need not reach the target.
  Drag({kRest, kFar}, 0.4, 0.2);
  EXPECT_NEAR((HeadAt() - kRest).Length(), 0, 1e-4) << "a hit rope takes no more input";
}

}  // namespace
