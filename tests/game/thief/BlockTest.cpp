// Loose blocks and losing obstacles in small physics scenes built in code, with a real hand.
#include "game/thief/Block.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/PrefStore.h"
#include "game/level/CameraControl.h"
#include "game/level/WinLoseController.h"
#include "game/thief/HandControll.h"
#include "game/thief/Rope.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace blocktest {

// Writes down, in game time, what the obstacle set off: the lose close-up that
// WinLoseController.OnLose requests from the camera.
class Calls : public game::EndCam {
  FILCH_COMPONENT(Calls, game::EndCam)
 public:
  std::vector<std::pair<std::string, double>> log;
  // Uses game time, the same clock UntilLost reads, so tests can subtract one from the other.
  void Note(const std::string& what) { log.emplace_back(what, engine::Time::time()); }
  // Does not call the base, so the close-up is noted and no camera moves.
  void ZoomIn2(engine::GameObject*, float, engine::AssetPath) override { Note("lose"); }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& c) { return c.first == what; }));
  }
  // Gives the first entry of that name, or -1 when there is none. A test that runs several cases
  // has to clear the log between them or it would read an old time.
  double TimeOf(const std::string& what) const {
    for (const auto& [w, t] : log)
      if (w == what) return t;
    return -1;
  }
};

void Calls::Reflect(engine::TypeBuilder<Calls>&) {}
FILCH_REGISTER(Calls)

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;
using game::Block;
using game::BlockMaterial;
using game::BlockObj;
using game::HandControll;
using Gravity = game::Block::GravityType;

constexpr double kFrame = 0.02;  // one physics step per frame

// Plain pointers into the engine's objects; they are of no use once the arm has been destroyed.
struct Hand {
  HandControll* ctrl;
  GameObject* hand;
  Rigidbody2D* body;
  engine::Collider2D* collider;
};

class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    engine::Log::ResetWarnOnce();
    // An empty temporary folder, so these tests do not depend on shipped assets.
    e.assetsDir = dir.path();
    calls = e.CreateGameObject("Calls")->AddComponent<Calls>();
  }
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }

  GameObject* Make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->transform().SetPosition({at, 0});
    return g;
  }
  // Without gravity the body stays where a test puts it, and without sleep a resting contact goes
  // on being processed.
  static Rigidbody2D* Probe(GameObject* g) {
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
    return rb;
  }
  static engine::BoxCollider2D* Box(GameObject* g, Vec2 size, bool trigger = false) {
    auto* c = g->AddComponent<engine::BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  static engine::CircleCollider2D* Circle(GameObject* g, float radius) {
    auto* c = g->AddComponent<engine::CircleCollider2D>();
    c->radius = radius;
    return c;
  }
  // The fields are filled in after the component is added but before the next frame. Tests set
  // materials, start velocities and pushes in the same gap, so a block should be complete before a
  // frame is run.
  Block* MakeBlock(const std::string& name, Vec2 at, Gravity gravity, float mass = 1, bool sprite = true) {
    GameObject* g = Make(name, at);
    if (sprite) g->AddComponent<engine::SpriteRenderer>();
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->mass = mass;
    rb->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
    Box(g, {1, 1});
    auto* b = g->AddComponent<Block>();
    b->gravityType = gravity;
    return b;
  }

  // The arm's object carries the arm line and its edge collider (a trigger tagged "Rope"); the
  // hand is a child with a body and a solid circle tagged "Hand". It rests at the shoulder.
  Hand MakeHand(Vec2 shoulder) {
    GameObject* arm = Make("Arm", {0, 0});
    arm->tag = "Rope";
    arm->layer = engine::LayerMask::NameToLayer("Rope");
    arm->AddComponent<engine::LineRenderer>();
    Probe(arm);
    // As a trigger the arm can cross a solid wall without pushing it; the hand's circle is the
    // part that collides.
    auto* edge = arm->AddComponent<engine::EdgeCollider2D>();
    edge->isTrigger = true;
    GameObject* root = Make("Shoulder", shoulder, arm);
    GameObject* h = Make("Hand", shoulder, arm);
    h->tag = "Hand";
    h->layer = engine::LayerMask::NameToLayer("Hand");
    Rigidbody2D* rb = Probe(h);
    engine::Collider2D* c = Circle(h, 0.3f);
    // Added after the line, the edge and the hand body exist, and wired by hand below before a
    // frame runs.
    auto* hc = arm->AddComponent<HandControll>();
    hc->handPos = rb;
    hc->OriginalHandPos = root;
    hc->lineCol = edge;
    return {hc, h, rb, c};
  }

  // An obstacle at the origin, one unit square, in a level with a win/lose controller.
  BlockObj* MakeObstacle(const std::string& name = "Wall", Vec2 at = {0, 0}, bool trigger = false) {
    // The rules object is made once and found again by later calls, even after a test has
    // destroyed its obstacle. It sits far from the origin, out of the way of the scene.
    if (!e.FindObjectOfType<game::WinLoseController>()) Make("Rules", {20, 20})->AddComponent<game::WinLoseController>();
    GameObject* g = Make(name, at);
    g->layer = engine::LayerMask::NameToLayer("Obstacle");
    Box(g, {1, 1}, trigger);
    auto* o = g->AddComponent<BlockObj>();
    // The flag has to agree with the kind of collider, since a solid obstacle reacts to solid
    // contact and a trigger one to overlap.
    o->onTriggerCol = trigger;
    return o;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }
  // Adding a half rounds to the nearest frame: if 1.5 / 0.02 comes out just under 75, plain
  // truncation would run 74 frames.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  // Steps until the obstacle has reacted (at most a second); the game time of that step.
  double UntilLost(const BlockObj* o) {
    // Gives -1 when the obstacle did not react, so callers assert that the result is not negative
    // before they use it as a time.
    for (int i = 0; i < 50 && !o->isLosed; ++i) e.Frame(kFrame);
    return o->isLosed ? e.time() : -1;
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  Calls* calls = nullptr;
};

// Notes the moments of an obstacle's events into the calls journal.
void Watch(BlockObj* o, Calls* calls) {
  o->preAction.AddListener([calls] { calls->Note("preAction"); });
  o->action.AddListener([calls] { calls->Note("action"); });
  o->requireAction.AddListener([calls] { calls->Note("requireAction"); });
}

// ---- Block

TEST_F(BlockTest, EachGravityPullsAtItsOwnRateWhateverTheMassAndOnlyCustomOnesScroll) {
  struct Case {
    const char* name;
    Gravity gravity;
    float mass;
    bool sprite;     // with a streak overlay to scroll
    Vec3 levelPush;  // the level's own newGravity, with isEffectByCustomGravity set
    Vec2 velocity;   // after one second
    bool scrolls;
  };
  const Case cases[] = {
      {"Up", Gravity::Up, 1, true, {}, {0, 9.81f}, true},
      {"Up heavy, no streaks", Gravity::Up, 5, false, {}, {0, 9.81f}, false},
      {"Left", Gravity::Left, 2, true, {}, {-9.81f, 0}, true},
      {"Right light", Gravity::Right, 0.5f, true, {}, {9.81f, 0}, true},
      {"Down", Gravity::Down, 3, true, {}, {0, -9.81f}, false},
      {"Down with the level's push", Gravity::Down, 1, true, {3, 0, 0}, {3, -9.81f}, true},
  };
  std::vector<Block*> blocks;
  float x = -30;
  for (const Case& c : cases) {
    // Blocks stand ten units apart, which keeps them from touching during the second they move.
    Block* b = MakeBlock(c.name, {x += 10, 0}, c.gravity, c.mass, c.sprite);
    b->scrollVel = {0.3f, 0};
    if (c.sprite) b->flyMat = e.CreateGameObject("Streaks", b->gameObject())->AddComponent<engine::SpriteRenderer>();
    if (c.levelPush != Vec3{}) b->isEffectByCustomGravity = true, b->newGravity = c.levelPush;
    blocks.push_back(b);
  }
  Frames(51);  // the first frame has no game time: 50 steps, one second
  ASSERT_NEAR(e.time(), 1.0, 1e-6);
  // One second of 9.81 gives a speed of 9.81 for the masses from 0.5 to 5. Only the downward
  // blocks use the body's gravity scale; the others have it at 0 and are pulled some other way, or
  // both pulls would add up.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Case& c = cases[i];
    Rigidbody2D* rb = blocks[i]->rb2d.Get();
    ASSERT_TRUE(rb) << c.name;
    EXPECT_NEAR(rb->velocity.x, c.velocity.x, 1e-3) << c.name;
    EXPECT_NEAR(rb->velocity.y, c.velocity.y, 1e-3) << c.name;
    EXPECT_EQ(rb->gravityScale, c.gravity == Gravity::Down ? 1 : 0) << c.name;
    if (engine::SpriteRenderer* own = blocks[i]->gameObject()->GetComponent<engine::SpriteRenderer>()) {
      EXPECT_EQ(own->textureOffset, Vec2{}) << c.name << ": the block's own picture never scrolls";
    }
    engine::SpriteRenderer* sr = blocks[i]->flyMat.Get();
    if (!sr) continue;
    Vec2 expected = c.scrolls ? Vec2{0.3f, -0.1f} : Vec2{};
    EXPECT_NEAR(sr->textureOffset.x, expected.x, 1e-5) << c.name;
    EXPECT_NEAR(sr->textureOffset.y, expected.y, 1e-5) << c.name << ": game time x scrollSpeed, downwards";
  }
}

TEST_F(BlockTest, TheStartVelocityIsGivenOnceAndCleared) {
  Block* b = MakeBlock("Thrown", {0, 0}, Gravity::Down);
  b->initVelocity = {2, 3, 0};
  b->initAngularVelocity = 90;
  // The first frame has no game time, so gravity has not yet acted and the velocities can be
  // compared exactly. The fields are emptied once used, so the throw cannot be given a second
  // time.
  Frames(1);
  Rigidbody2D* rb = b->rb2d.Get();
  EXPECT_EQ(rb->velocity, (Vec2{2, 3}));
  EXPECT_EQ(rb->angularVelocity, 90);
  EXPECT_EQ(b->initVelocity, Vec3{});
  EXPECT_EQ(b->initAngularVelocity, 0);
}

TEST_F(BlockTest, TheFirstFlyingBlockOfAPlayersLifeMarksTheTutorial) {
  MakeBlock("Falls", {0, 0}, Gravity::Down);
  Frames(1);
  EXPECT_FALSE(store->HasKey("TutBlock")) << "a falling block is nothing new";
  MakeBlock("Flies", {5, 0}, Gravity::Up);
  Frames(1);
  EXPECT_EQ(store->GetInt("TutBlock"), 1);
  // Differs from the 1 that a block writes, so an overwrite would show.
  store->SetInt("TutBlock", 2);
  MakeBlock("Flies too", {10, 0}, Gravity::Left);
  Frames(1);
  EXPECT_EQ(store->GetInt("TutBlock"), 2) << "only an unset mark is set";
}

TEST_F(BlockTest, ALevelStartedWhilePausedHoldsItsBlocksUntilTheGameRuns) {
  e.SetTimeScale(0);
  Block* still = MakeBlock("Still", {0, 0}, Gravity::Down);
  Block* hidden = MakeBlock("Hidden", {5, 0}, Gravity::Up);
  // Frames go by but game time does not, so the blocks must be waiting for the time scale and not
  // for a number of frames.
  Frames(30);
  EXPECT_FALSE(still->rb2d->simulated);
  EXPECT_FALSE(hidden->rb2d->simulated);
  hidden->gameObject()->SetActive(false);  // ends its routines
  hidden->gameObject()->SetActive(true);
  Frames(10);
  EXPECT_FALSE(hidden->rb2d->simulated);

  e.SetTimeScale(1);
  Frames(1);
  EXPECT_TRUE(still->rb2d->simulated);
  EXPECT_TRUE(hidden->rb2d->simulated) << "hidden and shown again while waiting, it still wakes";
  // Ten steps are 0.2 s, in which a pull of 9.81 moves a block about 0.2 units, well past the 0.1
  // asked below.
  Frames(10);
  EXPECT_LT(still->transform().position().y, -0.1f);
  EXPECT_GT(hidden->transform().position().y, 0.1f);
}

TEST_F(BlockTest, WaterSinksMetalHoldsPlasticLiftsWoodAndLeavingItOnlyResetsTheDrag) {
  GameObject* pool = Make("Pool", {0, 0});
  pool->tag = "Underwater";
  // The water reaches from -5 to 5 in height. Drag keeps the sinking block to about 9.81 / 4 = 2.5
  // units a second and the rising one to about 3.3, so both are still inside after one second.
  engine::BoxCollider2D* water = Box(pool, {40, 10}, true);
  struct Case {
    BlockMaterial material;
    float drag, gravityScale;
    int rises;  // -1 sinks, 0 hangs, 1 rises
  };
  const Case cases[] = {{BlockMaterial::Metal, 4, 1, -1}, {BlockMaterial::Plastic, 3, 0, 0}, {BlockMaterial::Wood, 3, -1, 1}};
  std::vector<Block*> blocks;
  float x = -10;
  for (const Case& c : cases) {
    Block* b = MakeBlock("Block", {x += 5, 0}, Gravity::Down);
    b->material = c.material;
    blocks.push_back(b);
  }
  Frames(51);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Case& c = cases[i];
    Rigidbody2D* rb = blocks[i]->rb2d.Get();
    const std::string name = engine::EnumNames<BlockMaterial>::names[static_cast<size_t>(c.material)];
    EXPECT_EQ(rb->drag, c.drag) << name;
    EXPECT_EQ(rb->angularDrag, 0.1f) << name;
    EXPECT_EQ(rb->gravityScale, c.gravityScale) << name;
    const float vy = rb->velocity.y;
    EXPECT_TRUE(c.rises < 0 ? vy < -1 : c.rises > 0 ? vy > 1 : std::fabs(vy) < 0.05f) << name << " moves at " << vy;
  }
  water->SetEnabled(false);  // the blocks leave the water at once
  for (size_t i = 0; i < blocks.size(); ++i) {
    // No frame has run since the collider was turned off, so these values come straight from the
    // exit it caused.
    Rigidbody2D* rb = blocks[i]->rb2d.Get();
    EXPECT_EQ(rb->drag, 0);
    EXPECT_EQ(rb->angularDrag, 0.05f);
    EXPECT_EQ(rb->gravityScale, cases[i].gravityScale) << "the water's gravity scale stays";
  }
}

TEST_F(BlockTest, HidingWaitsForItsDelayInGameTime) {
  struct Case {
    const char* method;
    std::vector<engine::Value> args;
    double delay;
  };
  const Case cases[] = {{"Destroy", {}, 0.1}, {"DelayDeactive", {2.0f}, 2.0}};
  for (const Case& c : cases) {
    Block* b = MakeBlock(c.method, {0, 0}, Gravity::Down);
    Frames(1);
    ASSERT_TRUE(engine::Instances::CallOn(b, "Block", c.method, c.args).has_value()) << c.method;
    const double asked = e.time();
    // Stops checking less than a frame before the delay is up. For 0.1 s the last check is at
    // 0.08, one more frame reaches 0.10, and the two frames after the loop leave room for the
    // hiding to happen.
    while (e.time() < asked + c.delay - 0.015) {
      ASSERT_TRUE(b->gameObject()->activeSelf()) << c.method << " at " << e.time() - asked;
      e.Frame(kFrame);
    }
    Frames(2);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << c.method;
    b->Active();
    EXPECT_TRUE(b->gameObject()->activeSelf());
  }
}

// ---- BlockObj

TEST_F(BlockTest, TheHandTouchingAnObstacleLosesTheLevelTheWayTheObstacleSays) {
  struct Case {
    const char* name;
    bool handBack, holdHand, trigger;
    double preAt, loseAt;  // after the contact
    bool stoppedAtContact, stoppedAtEnd, goesHome;
  };
  // A solid obstacle hands the loss over 0.25 s after contact, and a trigger one waits 0.2 s
  // longer, 0.45 s. The first event comes at contact unless the hand is sent home, in which case
  // it comes after 0.25 s with either kind.
  const Case cases[] = {
      {"stop the hand", false, false, false, 0, 0.25, true, true, false},
      {"freeze the hand", false, true, false, 0, 0.25, true, true, false},
      {"freeze the hand after the trigger's pause", false, true, true, 0, 0.45, false, true, false},
      {"send the hand home", true, false, false, 0.25, 0.25, false, false, true},
      {"send the hand home after the trigger's pause", true, false, true, 0.25, 0.45, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hand hand = MakeHand({0, -3});
    BlockObj* wall = MakeObstacle("Wall", {0, 0}, c.trigger);
    wall->handBack = c.handBack;
    wall->holdHand = c.holdHand;
    Watch(wall, calls);
    bool cameHome = false;
    // The listener refers to a local of this pass, so the hand has to be destroyed before the pass
    // ends, as it is below.
    hand.ctrl->onLose.AddListener([&cameHome] { cameHome = true; });
    Frames(2);

    // The circle's top lies at -0.75 + 0.3 = -0.45 and the wall's lower face at -0.5, an overlap
    // of 0.05.
    hand.body->SetPosition({0, -0.75f});  // the circle's top overlaps the wall's bottom
    const double t0 = UntilLost(wall);
    ASSERT_GE(t0, 0);
    EXPECT_EQ(hand.ctrl->isStop, c.stoppedAtContact);
    EXPECT_EQ(hand.ctrl->isBack, !(c.holdHand && c.trigger)) << "the finger no longer drives the hand";
    Seconds(1.5);
    // The tolerance is one frame of 0.02 s and a little for rounding, since an event can only fall
    // on a frame.
    EXPECT_NEAR(calls->TimeOf("preAction") - t0, c.preAt, 0.021);
    EXPECT_NEAR(calls->TimeOf("lose") - t0, c.loseAt, 0.021);
    EXPECT_EQ(calls->TimeOf("action"), calls->TimeOf("lose")) << "right after the loss is handed over";
    EXPECT_EQ(calls->Count("lose"), 1);
    EXPECT_EQ(hand.ctrl->isStop, c.stoppedAtEnd);
    EXPECT_TRUE(hand.ctrl->isBack);
    EXPECT_EQ(cameHome, c.goesHome);
    EXPECT_EQ(wall->handDectec, c.trigger);

    // Destroying the arm takes the hand and the shoulder with it. The frame that follows clears
    // the objects away, and the emptied log lets the next case read its own first times.
    for (GameObject* g : {hand.ctrl->gameObject(), wall->gameObject()}) e.Destroy(g);
    Frames(1);
    calls->log.clear();
  }
}

TEST_F(BlockTest, OnContactTheMoverStopsTheEffectPlaysThereAndASolidObstacleLetsGo) {
  engine::Trace::Open(dir.File("trace.jsonl"));
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid");
    Hand hand = MakeHand({0, -3});
    BlockObj* wall = MakeObstacle("Wall", {0, 0}, trigger);
    // A mover that never starts: only its stop is watched.
    GameObject* carrier = Make("Carrier", {9, -9});
    auto* mover = carrier->AddComponent<game::MoveObject>();
    carrier->SetActive(false);
    mover->speed = 1;
    wall->move = mover;
    auto* impact = Make("Spark", {9, 9})->AddComponent<engine::ParticleSystem>();
    // Stopped first, so that emitting after the contact means the obstacle started it.
    impact->Stop();
    wall->impact = impact;
    Frames(2);

    hand.body->SetPosition({0, -0.75f});
    ASSERT_GE(UntilLost(wall), 0);
    EXPECT_EQ(mover->speed, 0) << "the mover stops";
    EXPECT_TRUE(impact->isEmitting());
    Vec3 at = impact->transform().position();
    EXPECT_NEAR(at.x, 0, 0.05f);
    if (trigger) {
      EXPECT_NEAR(at.y, -0.75f, 1e-3) << "where the hand is";
    } else {
      // The wall's face is at -0.5 and the circle reaches up to -0.45, so the contact point lies
      // between them; the range allows a little more on both sides.
      EXPECT_TRUE(at.y >= -0.55f && at.y <= -0.4f) << "on the wall's face: " << at.y;
    }
    // The solid collider is turned off so that it no longer holds the hand, while a trigger blocks
    // nothing and stays on.
    EXPECT_EQ(wall->col->enabled(), trigger);

    for (GameObject* g : {hand.ctrl->gameObject(), wall->gameObject(), impact->gameObject(), carrier}) e.Destroy(g);
    Frames(1);
    calls->log.clear();
  }
  // Closed before the file is read back, so that the lines are complete.
  engine::Trace::Close();
  int named = 0;
  for (const auto& line : testsupport::ReadJsonLines(dir.File("trace.jsonl")))
    named += line["ev"] == "log" && line["level"] == "error" && line["msg"] == "Wall";
  EXPECT_EQ(named, 2) << "each loss logs the obstacle's name as an error";
}

TEST_F(BlockTest, ALostObstacleTouchedAgainDoesNothing) {
  Hand hand = MakeHand({0, -3});
  BlockObj* wall = MakeObstacle("Gate", {0, 0}, true);
  wall->holdHand = true;  // the hand stays where it is and can be moved in again
  Watch(wall, calls);
  Frames(2);
  hand.body->SetPosition({0, -0.75f});
  ASSERT_GE(UntilLost(wall), 0);
  // Long enough for the first loss to run its course, 0.45 s with a trigger, before the second
  // touch.
  Seconds(1);
  // At -2 the circle's top is at -1.7, clear of the wall, so moving back in makes a new contact
  // and does not just prolong the old one.
  hand.body->SetPosition({0, -2});
  Frames(2);
  hand.body->SetPosition({0, -0.75f});
  Seconds(1);
  EXPECT_EQ(calls->Count("preAction"), 1);
  EXPECT_EQ(calls->Count("lose"), 1);
}

TEST_F(BlockTest, AHandHoldingEveryRequiredObjectPassesOnceAndTheObstacleStaysQuiet) {
  struct Case {
    const char* name;
    int held;  // of the two required objects
    bool byArm;  // the arm's edge crosses the wall instead of the hand touching it
    bool passes;
  };
  const Case cases[] = {
      {"both held", 2, false, true},
      {"both held, arm across", 2, true, true},
      {"one held", 1, false, false},
      {"none held", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hand hand = MakeHand({0, -3});
    BlockObj* wall = MakeObstacle();
    Watch(wall, calls);
    for (int i = 0; i < 2; ++i) {
      // Holding means being a child of the hand. The loot lies at (10, 10) whether held or not, so
      // its position cannot be what lets the hand pass.
      GameObject* loot = Make("Loot" + std::to_string(i), {10, 10}, i < c.held ? hand.hand : nullptr);
      wall->requireObj.emplace_back(loot);
    }
    Frames(2);
    if (c.byArm) {
      // The circle's lower edge is at 1.2 and the wall's top at 0.5, so the hand itself does not
      // touch.
      hand.body->SetPosition({0, 1.5f});  // beyond the wall, clear of it
      Frames(1);
      engine::LineRenderer* line = hand.ctrl->line.Get();
      line->SetPositions({{0, -3, 0}, {0, 1.5f, 0}});
      // The line was moved by hand, so the edge collider has to be rebuilt from it before the arm
      // can cross the wall.
      hand.ctrl->RebuildCollider();
    } else {
      hand.body->SetPosition({0, -0.75f});
    }
    Seconds(1);
    EXPECT_EQ(calls->Count("requireAction"), c.passes ? 1 : 0) << "once, however long the contact lasts";
    EXPECT_EQ(wall->isLosed, !c.passes);
    EXPECT_EQ(calls->Count("lose"), c.passes ? 0 : 1);
    // A passing hand switches the obstacle off, which is why dropping the loot and touching again
    // has no effect below.
    EXPECT_EQ(wall->enabled(), !c.passes);

    if (c.passes) {
      // Dropping the loot and touching again changes nothing: the obstacle has let the hand by.
      for (const auto& loot : wall->requireObj) loot->transform().SetParent(nullptr);
      hand.body->SetPosition({0, -2});
      Frames(2);
      hand.body->SetPosition({0, -0.75f});
      Seconds(1);
      EXPECT_EQ(calls->Count("requireAction"), 1);
      EXPECT_FALSE(wall->isLosed);
      EXPECT_EQ(calls->Count("lose"), 0);
    }
    for (GameObject* g : {hand.ctrl->gameObject(), wall->gameObject()}) e.Destroy(g);
    // Held loot goes with the hand, while loot without a parent has to be destroyed by itself. The
    // list belongs to the wall, so this loop must run before the next frame clears the wall away.
    for (const auto& loot : wall->requireObj)
      if (loot && !loot->transform().parent()) e.Destroy(loot.Get());
    Frames(1);
    calls->log.clear();
  }
}

TEST_F(BlockTest, OnlyTheHandAndTheRopeCount) {
  BlockObj* wall = MakeObstacle();
  Watch(wall, calls);
  for (const char* tag : {"Untagged", "Target", "Block"}) {
    // Overlaps the wall's lower face exactly as the hand does in the other tests, so the tag is
    // what makes the difference.
    GameObject* ball = Make(std::string("Ball ") + tag, {0, -0.75f});
    ball->tag = tag;
    Probe(ball);
    Circle(ball, 0.3f);
  }
  GameObject* beam = Make("Beam", {0, 0});  // a trigger crossing the wall, tagged "Hand"
  beam->tag = "Hand";
  Probe(beam);
  // The beam has the right tag but is itself a trigger, so it passes through the wall without a
  // solid contact.
  Box(beam, {3, 0.2f}, true);
  Seconds(1);
  EXPECT_FALSE(wall->isLosed) << "a solid obstacle sees the hand only through solid contact";
  EXPECT_TRUE(calls->log.empty());
}

TEST_F(BlockTest, ARopeLosesOnceAndComesHomeTheLosingWay) {
  // A rope resting at (0, -3): its head (solid, tagged "Hand") and the trigger along it ("Rope").
  GameObject* ropeObject = Make("Rope", {0, 0});
  ropeObject->AddComponent<engine::LineRenderer>();
  GameObject* head = Make("Head", {0, -3}, ropeObject);
  head->tag = "Hand";
  head->layer = engine::LayerMask::NameToLayer("Hand");
  Rigidbody2D* headBody = Probe(head);
  engine::Collider2D* headCol = Circle(head, 0.3f);
  GameObject* along = Make("Along", {0, 0}, ropeObject);
  along->tag = "Rope";
  along->layer = engine::LayerMask::NameToLayer("Rope");
  // The trigger's body is frozen so that nothing can shift it; its shape is what follows the rope.
  Probe(along)->constraints = engine::RigidbodyConstraints2D::FreezeAll;
  auto* alongEdge = along->AddComponent<engine::EdgeCollider2D>();
  alongEdge->isTrigger = true;
  auto* rope = ropeObject->AddComponent<game::RopeController>();
  rope->ropeHead = headBody;
  rope->ropeLine = ropeObject->GetComponent<engine::LineRenderer>();
  rope->ropeKinematicTrigger = alongEdge;
  rope->speedBack = 0.1f;
  rope->OnStart(nullptr);
  // The rope starts out lying along y = -3 from x = -3 to x = 0, with the head at its right end.
  // This resting line matters later, when the second obstacle is put on it.
  rope->Create({-3, -3, 0}, {0, -3, 0}, true);

  BlockObj* first = MakeObstacle("First", {0, 0});
  first->handBack = true;
  first->requireObj.emplace_back(head);  // a rope has no hand to hold anything: no pass
  BlockObj* second = MakeObstacle("Second", {5, 5});
  Watch(first, calls);
  Watch(second, calls);
  Frames(2);

  // Where a drag would have taken it: the head and the rope's end.
  headBody->SetPosition({0, -0.75f});
  rope->positions.back() = {0, -0.75f};
  const double t0 = UntilLost(first);
  ASSERT_GE(t0, 0);
  // Contact marks the rope as hit at once, but the way home starts later, with the delay that a
  // sent-back hand also has.
  EXPECT_TRUE(rope->isHit);
  EXPECT_FALSE(rope->isBack);
  Seconds(0.5);
  EXPECT_TRUE(rope->isBack) << "sent home the losing way";
  // The head turns into a trigger for the way home, so solid obstacles no longer hold it.
  EXPECT_TRUE(headCol->isTrigger);
  EXPECT_NEAR(calls->TimeOf("lose") - t0, 0.25, 0.021);

  // On its way home the rope crosses another obstacle.
  second->transform().SetPosition({-1.5f, -3, 0});
  ASSERT_GE(UntilLost(second), 0);
  Seconds(1);
  EXPECT_EQ(calls->Count("lose"), 1) << "a rope that already lost is not lost twice";
  EXPECT_EQ(calls->Count("requireAction"), 0);
  EXPECT_NEAR((headBody->position() - Vec2{0, -3}).Length(), 0, 1e-4) << "home";
}

}  // namespace blocktest
