// The stretching hand in a small scene built in code: a camera, a thief's shoulder, the arm with
// its hand, and whatever walls or loot a test adds. Frames are one physics step long.
#include "game/thief/HandControll.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "game/level/AnimControll.h"
#include "game/thief/Grab.h"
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
using game::HandControll;

using thieftest::kFrame;
// The shoulder and home lie about 0.36 apart, so a folded arm that has not been reeled in yet does
// not pass for one that is home in UntilHome.
const Vec3 kShoulder{-1.5f, -2.0f, 0};
const Vec3 kHome{-1.3f, -2.3f, 0};

// GoogleTest builds a new fixture for each test, so the engine, the prefs and the event log start
// afresh. Process-wide state, the prefs pointer and the Instances registry, does not, so SetUp and
// TearDown reset it.
class HandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    // SetPrefs gets a raw pointer while the fixture keeps ownership, so the store has to outlive
    // its registration.
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = testsupport::AssetsDir();

    thieftest::MakeLevelCamera(e);

    thief = e.CreateGameObject("Thief");
    thief->transform().localPosition = {-1.8f, -3.0f, 0};
    shoulder = e.CreateGameObject("Shoulder", thief);
    shoulder->transform().SetPosition(kShoulder);
    home = e.CreateGameObject("Home");
    home->transform().SetPosition(kHome);

    thieftest::Arm rig = thieftest::MakeArm(e, shoulder, home);
    arm = rig.arm, hand = rig.hand, body = rig.body, ctrl = rig.ctrl;
    hand->AddComponent<engine::SpriteRenderer>();
    script = hand->AddComponent<game::HandScript>();
    script->handNor = {"art/hand_open.png"};
    script->handGrap = {"art/hand_grab.png"};
    ctrl->handSc = script;
    // The retraction tests divide distance by DrawSpeed, so changing the 12 here means changing
    // the 12 in their expected times.
    ctrl->speed = 50;
    ctrl->DrawSpeed = 12;
    ctrl->onWin.AddListener([this] { Note("onWin"); });
    ctrl->onLose.AddListener([this] { Note("onLose"); });
    ctrl->handBack.AddListener([this] { Note("handBack"); });
    ctrl->endClick.AddListener([this] { Note("endClick"); });
    // MakeArm leaves the line with two points at the origin and sets the shoulder only after
    // adding the component. This frame lets the arm place itself, and the first test reads its
    // points without stepping further.
    Frames(1);
  }
  // Runs before the fixture's members are destroyed, so the global pointer is cleared while the
  // store still exists.
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }

  void Note(const std::string& what) { events.emplace_back(what, e.time()); }
  // Answers the first firing only, or -1 if the event has not fired. Game time is not negative
  // here, so tests use -1 or a sign check to mean "not yet".
  double TimeOf(const std::string& what) const {
    for (const auto& [w, t] : events)
      if (w == what) return t;
    return -1;
  }
  // The names in firing order, repeats included, so comparing the whole list also proves that no
  // other recorded event fired.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& ev : events) out.push_back(ev.first);
    return out;
  }

  // Each frame is 0.02 s of game time, so Frames(10) is 0.2 s; the waits in the tests are chosen
  // by that measure.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }
  void Touch(engine::TouchAction a, Vec2 world) { thieftest::Touch(e, a, world); }
  // Finger down at `from`, along the points at even speed, then held still for `hold` seconds.
  void Drag(std::vector<Vec2> path, double seconds, double hold = 0.6) {
    // The path needs at least one point. The finger is still down when this returns, so a test can
    // go on with more moves or has to call Release itself.
    thieftest::Drag(e, path, seconds, hold);
  }
  // Touch runs a frame after queuing, so the release has already been through one frame when the
  // caller reads the time or the tip.
  void Release(Vec2 at) { Touch(engine::TouchAction::Up, at); }

  GameObject* Wall(Vec2 at, Vec2 size) {
    GameObject* w = e.CreateGameObject("Wall");
    // Obstacle is the one layer MakeArm puts in the arm's mask; on another layer the wall would
    // not be in it.
    w->layer = engine::LayerMask::NameToLayer("Obstacle");
    w->transform().SetPosition({at, 0});
    w->AddComponent<engine::BoxCollider2D>()->size = size;
    w->AddComponent<engine::SpriteRenderer>();
    w->AddComponent<game::SpriteOutline>();
    return w;
  }
  // Reads the size from the sprite renderer: 5 is lit and 0 is out in these tests.
  float Outline(GameObject* g) { return g->GetComponent<engine::SpriteRenderer>()->outlineSize; }
  // The loot hangs under a shelf of its own so that its parent tells its state: the hand while
  // carried, the shelf when untouched or let go.
  GameObject* Loot(Vec2 at, const std::string& name = "Loot") {
    GameObject* parent = e.CreateGameObject(name + " Shelf");
    GameObject* l = e.CreateGameObject(name, parent);
    l->layer = engine::LayerMask::NameToLayer("Target");
    l->transform().SetPosition({at, 0});
    auto* c = l->AddComponent<engine::CircleCollider2D>();
    c->isTrigger = true;
    // With the hand's radius of 0.12, the two circles overlap once their centres are within 0.37.
    c->radius = 0.25f;
    l->AddComponent<game::HandGrap>();
    return l;
  }
  engine::LineRenderer* Line() { return arm->GetComponent<engine::LineRenderer>(); }
  int Count() { return ctrl->pointCount(); }
  Vec3 Tip() { return ctrl->Point(Count() - 1); }
  // Frames until the tip is home (or the limit), answering the game time of arrival.
  double UntilHome(int limit = 400) {
    // Checks before it steps, so an arm already home costs no frame. Both conditions matter: the
    // tip must be at home and all bends must be gone. The default limit is 8 s of game time, after
    // which the answer is -1.
    for (int i = 0; i < limit; ++i) {
      if (Count() == 2 && (Tip() - kHome).Length() < 1e-4f) return e.time();
      Frames(1);
    }
    return -1;
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  GameObject *thief, *shoulder, *home, *arm, *hand;
  engine::Rigidbody2D* body;
  game::HandScript* script;
  HandControll* ctrl;
  // Filled by the listeners SetUp adds; a test that runs several rounds must clear it between
  // them.
  std::vector<std::pair<std::string, double>> events;
};

TEST_F(HandTest, TheArmStartsFoldedAtTheShoulderAndFollowsTheFingerWithALag) {
  EXPECT_EQ(Count(), 2);
  EXPECT_NEAR((ctrl->Point(0) - kShoulder).Length(), 0, 1e-5);
  EXPECT_NEAR((hand->transform().position() - kShoulder).Length(), 0, 1e-5);

  Touch(engine::TouchAction::Down, kShoulder.xy());
  // The finger jumps two units in a single frame, which makes the lag visible: a few frames later
  // the hand must still be left of x 0.
  Touch(engine::TouchAction::Move, {0.5f, -2.0f});
  Frames(3);
  float early = hand->transform().position().x;
  EXPECT_GT(early, kShoulder.x) << "the hand sets off toward the finger";
  EXPECT_LT(early, 0.0f) << "but lags behind it";
  Frames(60);
  EXPECT_NEAR(hand->transform().position().x, 0.5f, 0.25f) << "and closes in on it";
  EXPECT_NEAR(Tip().x, hand->transform().position().x, 0.05f) << "the tip rides on the hand";

  // Lifting without loot leaves the arm stretched; a new touch goes on from the tip.
  Release({0.5f, -2.0f});
  Frames(10);
  Vec3 left = Tip();
  EXPECT_GT(left.x, 0.0f);
  // This touch lands far from the tip, and only the 0.2 it then moves upward counts. A hand that
  // chased the finger's position would head for x 2.
  Touch(engine::TouchAction::Down, {2.0f, 0.0f});
  Touch(engine::TouchAction::Move, {2.0f, 0.2f});
  Frames(40);
  EXPECT_NEAR(Tip().y, left.y + 0.2f, 0.1f) << "the tip keeps its offset from the finger";
  EXPECT_NEAR(Tip().x, left.x, 0.1f);
}

// The hand follows the finger's moves from where it is, so a finger can take it past the screen's
// edge or down through the roof: it stops inside both.
TEST_F(HandTest, TheHandStaysOnScreenAndAboveTheLowestItMayGo) {
  ctrl->lowestHand = -2.4f;
  struct Case {
    const char* where;
    Vec2 to;
    int axis;  // the one the edge holds
    float stop;
  };
  // The camera shows y -5..5 and x -5*aspect..5*aspect; the whole hand stays in.
  const float edge = 5 * engine::Camera::main()->aspect() - 0.25f;
  // The 0.25 taken off the screen edges gives 5 - 0.25 = 4.75 at the top. The roof case stops at
  // lowestHand itself, without that margin.
  const Case cases[] = {{"off the right edge", {9, 0}, 0, edge},
                        {"down through the roof", {0, -4}, 1, -2.4f},
                        {"off the top", {0, 9}, 1, 4.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Drag({kShoulder.xy(), c.to}, 0.8, 1.0);
    const Vec3 at = hand->transform().position();
    EXPECT_NEAR(c.axis == 0 ? at.x : at.y, c.stop, 0.15f);
    Release(c.to);
    Drag({c.to, kShoulder.xy()}, 0.5, 1.0);  // and back, before the next
    Release(kShoulder.xy());
  }
}

TEST_F(HandTest, ARestingHandPointsAtTheFingerItFollows) {
  Drag({kShoulder.xy(), {0, -2}}, 0.5, 0.6);
  Release({0, -2});
  // The next touch lands well away from the hand: it points there, its fingers along local down.
  Touch(engine::TouchAction::Down, {0, 1});
  Frames(3);
  // The expected angle is taken from where the hand really is, since the drag only brings it near
  // (0, -2).
  EXPECT_NEAR(body->rotation(), HandControll::SignedAngleFromDown(Vec3{0, 1, 0} - hand->transform().position()), 2.0f);
}

TEST_F(HandTest, ATouchThatLandsOnADraggablePieceLeavesTheHandAlone) {
  GameObject* piece = e.CreateGameObject("Piece");
  piece->layer = engine::LayerMask::NameToLayer("Draggable");
  piece->transform().SetPosition({1, 1, 0});
  piece->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
  Touch(engine::TouchAction::Down, {1, 1});
  // The moves run to x 1.95, well past the piece's right edge at 1.4, so what the touch landed on
  // has to decide for the whole touch and not just while the finger is over the piece.
  for (int i = 0; i < 20; ++i) Touch(engine::TouchAction::Move, {1.0f + i * 0.05f, 1});
  EXPECT_FALSE(ctrl->move);
  EXPECT_NEAR((hand->transform().position() - kShoulder).Length(), 0, 1e-4);
}

TEST_F(HandTest, TheArmBendsAtAWallsCornerAndStraightensWhenTheHandSwingsBack) {
  GameObject* wall = Wall({0, 0}, {1, 2});  // its lower right corner is (0.5, -1)
  // The straight line from the shoulder to (1.5, 1.5) would cross the wall, so going under it and
  // up the far side forces a bend at the lower right corner.
  Drag({kShoulder.xy(), {1.5f, -2.0f}, {1.5f, 1.5f}}, 1.4);
  ASSERT_EQ(Count(), 3);
  EXPECT_NEAR(ctrl->Point(1).x, 0.5f, 0.15f);
  EXPECT_NEAR(ctrl->Point(1).y, -1.0f, 0.15f);
  // Obj has one entry per bend, so Obj[0] belongs to Point(1), the first point after the root.
  ASSERT_EQ(ctrl->Obj.size(), 1u);
  EXPECT_EQ(ctrl->Obj[0].Get(), wall);
  EXPECT_EQ(Outline(wall), 5) << "a wrapped obstacle is outlined";

  // Continues the touch that Drag left down. The line from the shoulder through the corner reaches
  // x 1.5 at y -0.5; below that the arm no longer leans on the wall and the bend can go.
  for (Vec2 p = {1.5f, 1.5f}; p.y > -2.6f; p.y -= 0.1f) Touch(engine::TouchAction::Move, p);
  Frames(30);
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(ctrl->Obj.empty());
  EXPECT_EQ(Outline(wall), 0);
}

TEST_F(HandTest, AnObstacleWrappedTwiceKeepsItsOutlineUntilBothCornersAreGone) {
  GameObject* wall = Wall({0, 0}, {1, 2});
  // Around the lower and then the upper right corner; the hand has swung back below the upper one.
  Line()->positions = {kShoulder, {0.5f, -1, 0}, {0.5f, 1, 0}, {1.5f, 0, 0}};
  // One entry per corner, so the same wall stands here twice; its light may go out only with the
  // last entry.
  ctrl->Obj = {wall, wall};
  wall->GetComponent<game::SpriteOutline>()->UpdateOutline(5);
  ctrl->GoRoi();
  // The second call must change nothing. With the upper corner gone, the arm still turns left
  // round the lower one, on the side where the wall lies.
  ctrl->GoRoi();
  ASSERT_EQ(Count(), 3) << "one corner comes off, the other still holds";
  EXPECT_EQ(ctrl->Obj.size(), 1u);
  EXPECT_EQ(Outline(wall), 5) << "one corner still refers to it";
  // With the tip below the shoulder's line through (0.5, -1), the arm turns right there, away from
  // the wall, so the last corner comes off.
  Line()->positions.back() = {1.5f, -2.5f, 0};
  ctrl->GoRoi();
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Outline(wall), 0);
}

TEST_F(HandTest, ALossThatStopsTheHandPutsOutTheLightOfWhatItIsWrappedRound) {
  // A danger holds the hand where it was caught, or takes it away; either way the arm stays bent
  // (no unwrap clears it) and the wall must not stay lit.
  GameObject* wall = Wall({0, 0}, {1, 2});
  for (const char* how : {"PauseHand", "StopHand"}) {
    SCOPED_TRACE(how);
    Line()->positions = {kShoulder, {0.5f, -1, 0}, {1.5f, 1.5f, 0}};
    ctrl->Obj = {wall};
    // Both passes share one rig, so flags left by PauseHand must not carry over into the StopHand
    // pass.
    ctrl->isBack = ctrl->isStop = false;
    // The bend was written straight into the line, without the wrapping that lights a wall, so the
    // light is set by hand.
    wall->GetComponent<game::SpriteOutline>()->UpdateOutline(5);
    if (std::string(how) == "PauseHand") ctrl->PauseHand();
    else ctrl->StopHand();
    EXPECT_EQ(Outline(wall), 0);
    EXPECT_EQ(Count(), 3) << "the arm itself is left as it was";
  }
}

TEST_F(HandTest, ABendOf170DegreesOrMoreIsNeverUndone) {
  GameObject* wall = Wall({-0.5f, 1.0f}, {1, 2});  // centre up and left of the corner
  struct Case {
    float bend;
    bool unwraps;
  } cases[] = {{150, true}, {169, true}, {171, false}, {179, false}};
  for (const Case& c : cases) {
    // The bend is the angle between the two segments at the corner, so 180 is a straight arm. For
    // 150 the tip lands at about (1.3, -0.75), for 179 almost on the x axis.
    float r = c.bend * 3.14159265f / 180;
    // w points back along -x; the tip swung below the straight line, past the obstacle.
    Line()->positions = {{-2, 0, 0}, {0, 0, 0}, {-std::cos(r) * 1.5f, -std::sin(r) * 1.5f, 0}};
    ctrl->Obj = {wall};
    ctrl->GoRoi();
    EXPECT_EQ(Count(), c.unwraps ? 2 : 3) << "bend of " << c.bend;
  }
}

TEST_F(HandTest, TheArmTurnsRedAt100PointsAndSnapsStraightPast120) {
  GameObject* wall = Wall({2, 2}, {0.2f, 0.2f});
  ctrl->Obj = {wall};
  while (Count() < HandControll::kRedPoints) ctrl->PlusCount();
  // The loop stops exactly at the threshold, so this checks that the 100th point itself already
  // turns the line red.
  EXPECT_EQ(Line()->startColor, (engine::Color{1, 0, 0, 1}));
  ctrl->setStealMode(false, nullptr);
  EXPECT_EQ(Line()->endColor, (engine::Color{1, 0, 0, 1})) << "leaving loot at 100 points stays red";
  while (Count() < HandControll::kMaxPoints) ctrl->PlusCount();
  EXPECT_EQ(Count(), 120) << "120 points is still allowed";
  ctrl->PlusCount();
  EXPECT_EQ(Count(), 2);
  // ctrl->hand is the line's normal colour, not the fixture's hand object.
  EXPECT_EQ(Line()->startColor, ctrl->hand);
  // The usual match of one obstacle per bend does not hold after the snap: two points remain, and
  // so does one entry.
  EXPECT_EQ(ctrl->Obj.size(), 1u) << "the obstacle list is kept";
}

TEST_F(HandTest, ReleasingOverLootReelsItHomeAndWinsHalfASecondLater) {
  GameObject* loot = Loot({0.5f, 0.5f});
  GameObject* shelf = loot->transform().parent();
  Drag({kShoulder.xy(), {0.5f, 0.5f}}, 0.8);
  EXPECT_EQ(Line()->startColor, (engine::Color{0, 1, 1, 1})) << "cyan over loot";
  Release({0.5f, 0.5f});
  double released = e.time();
  EXPECT_EQ(hand->GetComponent<engine::SpriteRenderer>()->sprite.path, "art/hand_grab.png");
  Vec3 at = Tip();
  // Ten frames are 0.2 s, just inside the quarter second; the five that follow bring it to 0.3 s,
  // just past it.
  Frames(10);
  EXPECT_NEAR((Tip() - at).Length(), 0, 1e-4) << "the closed hand waits a quarter second";
  Frames(5);
  EXPECT_EQ(loot->transform().parent(), hand) << "then it carries the loot";
  EXPECT_GT((Tip() - at).Length(), 0.05f);
  double arrived = UntilHome();
  ASSERT_GT(arrived, 0);
  float distance = (at - kHome).Length();
  // From about (0.5, 0.5) the way home is some 3.33 units, or 0.28 s at speed 12, so arrival comes
  // roughly 0.53 s after the release. The distance starts at the measured tip because the hand may
  // stop short of the finger.
  EXPECT_NEAR(arrived - released, 0.25 + distance / 12, 0.06) << "reeled in at DrawSpeed";
  EXPECT_EQ(TimeOf("onWin"), -1);
  // 0.6 s, enough to see a win due half a second after arrival.
  Frames(30);
  EXPECT_NEAR(TimeOf("onWin") - arrived, 0.5, 0.05);
  EXPECT_LT(TimeOf("endClick"), TimeOf("onWin") + 1e-9);
  EXPECT_FALSE(Line()->enabled()) << "the arm line is hidden at the win";
  EXPECT_NE(loot->transform().parent(), shelf);
}

TEST_F(HandTest, ComingHomeWithTooFewObjectsFailsWithHandBackThenOnLose) {
  ctrl->requireObj = 2;
  Loot({0.5f, 0.5f});
  Drag({kShoulder.xy(), {0.5f, 0.5f}}, 0.8);
  Release({0.5f, 0.5f});
  double arrived = UntilHome();
  // 0.8 s is longer than the half second a win takes, so a wrongly granted onWin would show up in
  // the list.
  Frames(40);
  EXPECT_EQ(Names(), (std::vector<std::string>{"handBack", "onLose"}));
  EXPECT_NEAR(TimeOf("onLose") - arrived, 0, 0.03) << "at once on arrival";
}

TEST_F(HandTest, LootMetOnTheWayHomeIsPickedUpToo) {
  ctrl->requireObj = 2;
  // This lies exactly on the straight line from the shoulder to the far loot, hence the detour.
  // The way home passes about 0.17 from its centre, within the 0.37 at which the hand touches it.
  GameObject* near = Loot({-0.5f, -0.75f}, "Near");
  GameObject* far = Loot({0.5f, 0.5f}, "Far");
  // Around the near one, so that only the way home crosses it.
  Drag({kShoulder.xy(), {-1.0f, 0.5f}, {0.5f, 0.5f}}, 1.0);
  ASSERT_NE(near->transform().parent(), hand);
  Release({0.5f, 0.5f});
  UntilHome();
  Frames(30);
  EXPECT_EQ(far->transform().parent(), hand);
  EXPECT_EQ(near->transform().parent(), hand);
  EXPECT_EQ(Names(), (std::vector<std::string>{"endClick", "onWin"}));
}

TEST_F(HandTest, TouchOnlyWinsThreeQuartersOfASecondAfterTheReleaseWithoutCarrying) {
  ctrl->TouchOnly = true;
  GameObject* loot = Loot({0.5f, 0.5f});
  GameObject* shelf = loot->transform().parent();
  Drag({kShoulder.xy(), {0.5f, 0.5f}}, 0.8);
  Vec3 at = Tip();
  Release({0.5f, 0.5f});
  double released = e.time();
  // One full second, so the win due at 0.75 s falls inside the wait and any carrying or reeling in
  // would have shown.
  Frames(50);
  EXPECT_NEAR(TimeOf("onWin") - released, 0.75, 0.05);
  EXPECT_EQ(loot->transform().parent(), shelf);
  EXPECT_NEAR((Tip() - at).Length(), 0, 1e-4) << "the arm stays where it was";
}

TEST_F(HandTest, InReverseTheMirroredThiefFliesAlongTheArmKeepingItsShoulderOnIt) {
  ctrl->reverse = true;
  thief->transform().localScale = {-0.55f, 0.55f, 1};
  // Scaling the thief moves its child: the shoulder's offset of (0.3, 1) from the thief becomes
  // (-0.165, 0.55). It has to be put back in place before the arm is used.
  shoulder->transform().SetPosition(kShoulder);
  ctrl->ani = thief->AddComponent<game::AnimControll>();
  Wall({-0.5f, 0}, {0.6f, 1.0f});
  Loot({0.5f, 0.5f});
  Drag({kShoulder.xy(), {0.2f, -1.5f}, {0.5f, 0.5f}}, 1.0);
  ASSERT_EQ(Count(), 3) << "the arm bends on the way";
  // Taken before the release, as the place the thief has to reach.
  Vec3 handAt = hand->transform().position();
  Release({0.5f, 0.5f});
  // Steps one frame at a time so that the root is checked throughout the flight, bend included,
  // and gives up after 6 s.
  for (int i = 0; i < 300 && TimeOf("onWin") < 0; ++i) {
    Frames(1);
    EXPECT_NEAR((shoulder->transform().position() - ctrl->Point(0)).Length(), 0, 0.02f)
        << "the arm root stays on the shoulder at frame " << i;
  }
  EXPECT_GT(TimeOf("onWin"), 0);
  EXPECT_NEAR((shoulder->transform().position() - handAt).Length(), 0, 0.02f) << "the thief arrived at the hand";
}

TEST_F(HandTest, AForcedReturnComesHomeEmptyAndEitherHandsBackControlOrLoses) {
  for (bool resume : {true, false}) {
    SCOPED_TRACE(resume ? "resume" : "no resume");
    events.clear();
    Wall({0, 0}, {1, 2});
    Drag({kShoulder.xy(), {1.5f, -2.0f}, {1.5f, 1.5f}}, 1.2);
    Release({1.5f, 1.5f});
    ASSERT_EQ(Count(), 3);
    ctrl->HandBack(resume);
    EXPECT_TRUE(ctrl->getBack());
    ASSERT_GT(UntilHome(), 0);
    Frames(2);
    EXPECT_EQ(Names(), std::vector<std::string>{resume ? "handBack" : "onLose"});
    // After a loss the arm stays in its returning state; only a return that resumes play clears
    // it.
    EXPECT_EQ(ctrl->getBack(), !resume);
    ctrl->ResumeHand();
    // Only walls carry a SpriteOutline here, so this removes this round's wall before the next
    // round builds its own in the same place.
    for (auto* o : e.FindObjectsOfType<game::SpriteOutline>()) e.Destroy(o->gameObject());
    Frames(1);
  }
}

TEST_F(HandTest, AForcedReturnDuringAGrabRetractionTakesItsPlace) {
  GameObject* loot = Loot({0.5f, 0.5f});
  GameObject* shelf = loot->transform().parent();
  Wall({-0.5f, 0}, {0.6f, 1.0f});
  Drag({kShoulder.xy(), {0.2f, -1.5f}, {0.5f, 0.5f}}, 1.0);
  Release({0.5f, 0.5f});
  // 0.4 s is the quarter-second wait plus 0.15 s of reeling, about 1.8 units of a way home of more
  // than 3, so the return cuts in midway.
  Frames(20);  // reeling in, loot in hand
  ASSERT_EQ(loot->transform().parent(), hand);
  ctrl->HandBack(false);
  ASSERT_GT(UntilHome(), 0);
  // Long enough for a win still pending from the grab to fire, if it had not been cancelled.
  Frames(40);
  EXPECT_EQ(Names(), std::vector<std::string>{"onLose"}) << "no win from the cut-short grab";
  EXPECT_EQ(loot->transform().parent(), shelf) << "the loot was let go";
}

TEST_F(HandTest, StopHandDropsWhatItHoldsAndHidesTheHandHalfASecondLater) {
  GameObject* loot = Loot({0.5f, 0.5f});
  GameObject* shelf = loot->transform().parent();
  Drag({kShoulder.xy(), {0.5f, 0.5f}}, 0.8);
  Release({0.5f, 0.5f});
  // After the quarter-second wait the hand has reeled in about 3 of some 3.33 units, so it is
  // still on its way; a longer wait here would let it arrive.
  Frames(25);
  ASSERT_EQ(loot->transform().parent(), hand);
  Vec3 where = loot->transform().position();
  ctrl->StopHand();
  EXPECT_EQ(loot->transform().parent(), shelf);
  // Going back to the shelf must keep the loot's world position; it drops where the hand was and
  // does not jump back to where it started.
  EXPECT_NEAR((loot->transform().position() - where).Length(), 0, 1e-4);
  // 0.4 s and then 0.6 s after the stop, one on each side of the half second.
  Frames(20);
  EXPECT_TRUE(hand->activeSelf());
  Frames(10);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_FALSE(Line()->enabled());
  // The loot would be inactive along with the hand if it were still its child.
  EXPECT_TRUE(loot->activeInHierarchy()) << "the dropped loot stays visible";
  // The release may have fired endClick before the stop, so that one is allowed; a win, a loss or
  // a handBack is not.
  EXPECT_TRUE(events.empty() || Names() == std::vector<std::string>{"endClick"});
}

}  // namespace
