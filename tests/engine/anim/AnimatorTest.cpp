// The animator: states moved by triggers, bools and exit times, clip events, its clocks, and
// what happens while it is inactive.
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "tests/engine/anim/AnimFixtures.h"
#include "tests/engine/core/CoreFixtures.h"

#include <cmath>

using animtest::AnimReceiver;
using animtest::AnimTest;
using engine::Animator;
using engine::GameObject;

namespace {

// Adds three clips that the tests share; controllers and special clips are written by the test
// that needs them.
class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    // The base set-up points the engine at the temporary folder these clips are written to.
    AnimTest::SetUp();
    // x runs 0 -> 10 over one second; "still" holds x at 0.
    Write("anim/run.json", R"({"curves": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}]})");
    Write("anim/still.json", R"({"curves": [{"property": "position.x", "keys": [[0, 0]]}]})");
    Write("anim/half.json", R"({"length": 0.5, "curves": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]})");
  }
  Animator* AnimatorOf(GameObject* g) { return g->GetComponent<Animator>(); }
  // Returns the live list, so later frames add to it. The reference dies with the receiver, for
  // instance when its scene is replaced.
  std::vector<std::string>& Calls(GameObject* g) { return g->GetComponent<AnimReceiver>()->calls; }
};

TEST_F(AnimatorTest, ATriggerMovesToTheNextStateAndIsConsumed) {
  // Both transitions wait for the same trigger, so one that was not used up would send Run
  // straight back to Idle.
  Write("anim/walk.controller.json", R"({"triggers": ["go"], "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "anim/still.json"}, {"name": "Run", "clip": "anim/run.json"}],
    "transitions": [{"from": "Idle", "to": "Run", "trigger": "go"}, {"from": "Run", "to": "Idle", "trigger": "go"}]})");
  GameObject* g = Animated(R"("controller": "anim/walk.controller.json")");
  Animator* a = AnimatorOf(g);
  Frames(10);
  EXPECT_EQ(a->currentState(), "Idle");

  a->SetTrigger("go");
  Frames(31);
  EXPECT_EQ(a->currentState(), "Run") << "taking a transition uses its trigger up; it does not carry on to Idle";
  // After 30 or 31 steps of 1/60 s in Run, x is 5 or about 5.17; the tolerance takes in both.
  EXPECT_NEAR(g->transform().localPosition.x, 5, 0.2f);
}

TEST_F(AnimatorTest, ExitTimeLeavesAfterThatShareOfTheClip) {
  struct Case {
    float exitTime;
    float seconds;  // when the state should change
  };
  // The time is exitTime multiplied by the clip's 0.5 s: 1 gives 0.5 s, 0.5 gives 0.25 s, and 2
  // gives 1 s, which lies past the end of a clip that does not loop.
  for (Case c : {Case{1, 0.5f}, Case{0.5f, 0.25f}, Case{2, 1.0f}}) {
    // A file name for each case rules out meeting a controller loaded for an earlier one.
    std::string file = "anim/exit" + std::to_string(c.exitTime) + ".controller.json";
    Write(file, R"({"states": [{"name": "A", "clip": "anim/half.json"}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "exitTime": )" + std::to_string(c.exitTime) + "}]}");
    GameObject* g = Animated(R"("controller": ")" + file + R"(")");
    Animator* a = AnimatorOf(g);
    // Rounded and not truncated, so a product that falls just under a whole number does not lose a
    // frame. The cases give 30, 15 and 60.
    int frames = static_cast<int>(std::lround(c.seconds * 60));
    // For 30 frames this runs 29, which hold 28 steps or about 0.467 s, still short of 0.5 s. The
    // three frames after the check bring the total to 32: the 31st reaches the time and the 32nd
    // takes the transition.
    Frames(frames - 1);  // frame 0 has no time
    EXPECT_EQ(a->currentState(), "A") << c.exitTime;
    Frames(3);  // the transition is taken on the frame after the time is reached
    EXPECT_EQ(a->currentState(), "B") << c.exitTime;
  }
}

TEST_F(AnimatorTest, BoolsMoveBothWaysFromAnyState) {
  // The star also matches On itself, so with lit held true the rule keeps applying after the move.
  // Re-entering would restart the clip and keep x near 0, whereas one uninterrupted pass of 30
  // frames brings it to nearly 5.
  Write("anim/lamp.controller.json", R"({"bools": {"lit": false}, "defaultState": "Off",
    "states": [{"name": "Off"}, {"name": "On", "clip": "anim/run.json"}],
    "transitions": [{"from": "*", "to": "On", "bool": "lit"}, {"from": "On", "to": "Off", "bool": "lit", "value": false}]})");
  GameObject* g = Animated(R"("controller": "anim/lamp.controller.json")");
  Animator* a = AnimatorOf(g);
  Frames(3);
  EXPECT_EQ(a->currentState(), "Off");
  a->SetBool("lit", true);
  Frames(30);
  EXPECT_EQ(a->currentState(), "On");
  EXPECT_GT(g->transform().localPosition.x, 4) << "holding the bool does not re-enter On every frame";
  a->SetBool("lit", false);
  Frames(1);
  EXPECT_EQ(a->currentState(), "Off");

  // The animator is in Off here and enabling starts it in Off again, so reaching On after one
  // frame shows that the value set in between was kept. Triggers behave differently and are
  // dropped.
  g->SetActive(false);
  a->SetBool("lit", true);
  g->SetActive(true);
  Frames(1);
  EXPECT_EQ(a->currentState(), "On") << "bools keep their value while the animator is inactive";
}

TEST_F(AnimatorTest, ClipEventsFireOnceWhenABigStepJumpsPastThem) {
  // The events are listed out of time order, while the calls are expected at 0, 0.1, 0.2 and 0.3
  // s, so firing must follow time and not the file. One call is qualified with the component's
  // type name and the others are plain.
  Write("anim/events.json", R"({"length": 0.3, "curves": [{"property": "alpha", "keys": [[0, 1], [0.3, 0]]}],
    "events": [{"time": 0.3, "call": "Deactive"}, {"time": 0, "call": "Ping"}, {"time": 0.1, "call": "Hit", "arg": 1},
               {"time": 0.2, "call": "AnimReceiver.Say", "arg": "hi"}]})");
  GameObject* g = Animated(R"("clip": "anim/events.json", "updateMode": "UnscaledTime")");
  Frames(1);
  EXPECT_EQ(Calls(g), std::vector<std::string>{"Ping"}) << "time-0 events fire on the state's first frame";
  // This single step is longer than the whole 0.3 s clip, so the three remaining events fall due
  // in one frame.
  engine.Frame(1.0);  // one stalled second
  EXPECT_EQ(Calls(g), (std::vector<std::string>{"Ping", "Hit 1", "Say hi", "Deactive"}));
  EXPECT_FLOAT_EQ(g->GetComponent<engine::CanvasGroup>()->alpha, 0) << "the end pose is down";
  Frames(30);
  EXPECT_EQ(Calls(g).size(), 4u) << "a clip that does not loop fires each event once";
}

TEST_F(AnimatorTest, LoopingClipEventsFireOncePerPassWhateverTheStep) {
  Write("anim/loop.json", R"({"length": 0.5, "loop": true, "events": [{"time": 0, "call": "Ping"}, {"time": 0.25, "call": "Hit", "arg": 7}]})");
  struct Case {
    double step;
    int frames;  // after the first, timeless frame
  };
  // The steps range from a small part of a pass to a whole one. With 0.5 s a step covers a full
  // pass and holds both events; 0.3 s and 0.07 s do not divide the pass evenly, so its end falls
  // inside a step.
  for (Case c : {Case{1.0 / 60, 80}, Case{0.3, 4}, Case{0.07, 20}, Case{0.5, 3}}) {
    GameObject* g = Animated(R"("clip": "anim/loop.json", "updateMode": "UnscaledTime")");
    Frames(1);
    Frames(c.frames, c.step);
    // Four steps of 0.3 s make 1.2 s. Passes start at 0, 0.5 and 1.0, so floor(2.4) + 1 gives 3
    // pings; hits are due at 0.25 and 0.75, so floor(1.9) + 1 gives 2. The 1e-9 keeps a quotient
    // that should be whole from being floored one too low.
    double t = c.step * c.frames;
    auto& calls = Calls(g);
    long pings = std::count(calls.begin(), calls.end(), "Ping");
    long hits = std::count(calls.begin(), calls.end(), "Hit 7");
    // A pass starting exactly at the end of the span counts: its time-0 event is due then.
    EXPECT_EQ(pings, static_cast<long>(std::floor(t / 0.5 + 1e-9)) + 1) << "step " << c.step;
    EXPECT_EQ(hits, static_cast<long>(std::floor((t - 0.25) / 0.5 + 1e-9)) + 1) << "step " << c.step;
    // Equal neighbours would mean an event lost, doubled or fired out of order, which the two
    // counts alone could miss.
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_NE(calls[i], calls[i - 1]) << "passes alternate, step " << c.step;
  }
}

TEST_F(AnimatorTest, AnEventThatReplacesTheSceneEndsTheAnimatorsFrameSafely) {
  // The scene (and this animator) is gone when Reload returns; the later events must not run.
  Write("anim/reload.json", R"({"length": 1, "events": [{"time": 0.1, "call": "Reload"}, {"time": 0.2, "call": "Ping"}]})");
  GameObject* g = Animated(R"("clip": "anim/reload.json", "updateMode": "UnscaledTime")");
  // Follows the object's lifetime: it turns empty when the scene is deleted, while the plain
  // pointer g must not be used after that.
  engine::Handle<GameObject> first(g);
  // Puts a running tween on the same object, so its target also disappears during the frame.
  engine::Tween::Scale(g, {2, 2, 1}, 0.5f);
  Frames(1);
  // A step of 0.5 s covers the events at 0.1 and 0.2 s, so Ping is already due in the frame in
  // which Reload deletes its receiver.
  engine.Frame(0.5);
  EXPECT_FALSE(first) << "the old scene is gone";
  GameObject* fresh = engine.activeScene()->Find("Panel");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(Calls(fresh).empty()) << "the new scene's animator starts at its own beginning";
  // Runs on to show that nothing still refers to the deleted objects. Three frames stay below 0.1
  // s, so the new animator does not reach its own Reload.
  Frames(3);
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameIsPausedAndNormalWaits) {
  auto roots = Scene(R"({"objects": [
    {"name": "Menu", "components": [{"type": "Animator", "clip": "anim/run.json", "updateMode": "UnscaledTime"}]},
    {"name": "Level", "components": [{"type": "Animator", "clip": "anim/run.json"}]}]})");
  engine.SetTimeScale(0);
  // The first frame has no time, so 31 frames make 30 steps, or 0.5 s, and x reaches 5.
  Frames(31);
  // One step moves x by about 0.167, so this tolerance would notice a single frame too many or too
  // few.
  EXPECT_NEAR(roots[0]->transform().localPosition.x, 5, 0.05f);
  EXPECT_FLOAT_EQ(roots[1]->transform().localPosition.x, 0);
  engine.SetTimeScale(1);
  // Here 30 frames are enough for 0.5 s, because the Level animator had its timeless first frame
  // during the pause.
  Frames(30);
  EXPECT_NEAR(roots[1]->transform().localPosition.x, 5, 0.05f);
}

TEST_F(AnimatorTest, ATriggerSentWhileInactiveIsDropped) {
  Write("anim/walk.controller.json", R"({"triggers": ["go"], "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "anim/still.json"}, {"name": "Run", "clip": "anim/run.json"}],
    "transitions": [{"from": "Idle", "to": "Run", "trigger": "go"}]})");
  struct Case {
    const char* what;
    bool viaComponent;  // disable the component instead of the object
    bool triggerFirst;  // sent while active, then deactivated before it was used
  };
  // The trigger is sent to an inactive object, to a disabled component, and to an active animator
  // that is switched off before a frame could use it.
  for (Case c : {Case{"object inactive", false, false}, Case{"component disabled", true, false},
                 Case{"pending when deactivated", false, true}}) {
    GameObject* g = Animated(R"("controller": "anim/walk.controller.json")");
    Animator* a = AnimatorOf(g);
    Frames(2);
    if (c.triggerFirst) a->SetTrigger("go");
    if (c.viaComponent) a->SetEnabled(false);
    else g->SetActive(false);
    if (!c.triggerFirst) a->SetTrigger("go");
    Frames(2);
    if (c.viaComponent) a->SetEnabled(true);
    else g->SetActive(true);
    // A trigger that had survived would be taken within these frames and show up as Run.
    Frames(5);
    EXPECT_EQ(a->currentState(), "Idle") << c.what;
  }
}

TEST_F(AnimatorTest, EnablingRestartsInTheDefaultState) {
  Write("anim/walk.controller.json", R"({"triggers": ["go"], "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "anim/still.json"}, {"name": "Run", "clip": "anim/run.json"}],
    "transitions": [{"from": "Idle", "to": "Run", "trigger": "go"}]})");
  GameObject* g = Animated(R"("controller": "anim/walk.controller.json")");
  Animator* a = AnimatorOf(g);
  // Play enters Run directly, without the trigger.
  a->Play("Run");
  // Moves x to a little over 3, so that the return to 0 can be seen.
  Frames(20);
  g->SetActive(false);
  // No frame runs between this and the checks: enabling itself must enter Idle and apply the pose
  // of the still clip, which sets x to 0.
  g->SetActive(true);
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_FLOAT_EQ(g->transform().localPosition.x, 0) << "posed at once, before the next frame";
  EXPECT_EQ(a->stateTime(), 0);
}

TEST_F(AnimatorTest, CurvesReachChildrenByPathAndAnimateTheirCanvasGroup) {
  // Paths start from the animator's own object and name one child per step. The scale keys hold a
  // pair, so x and y run separately.
  Write("anim/child.json", R"({"curves": [{"path": "Body/Icon", "property": "rotation", "keys": [[0, 0], [1, 90]]},
    {"path": "Body", "property": "alpha", "keys": [[0, 1], [1, 0]]},
    {"path": "Body", "property": "scale", "keys": [[0, [1, 1]], [1, [3, 2]]]}]})");
  GameObject* g = Animated(R"("clip": "anim/child.json")", R"([{"name": "Body", "components": [{"type": "CanvasGroup"}],
      "children": [{"name": "Icon"}]}])");
  // 30 steps of time reach 0.5 s, halfway between the keys: rotation 45, alpha 0.5, scale x (1 +
  // 3) / 2 = 2 and scale y (1 + 2) / 2 = 1.5.
  Frames(31);
  GameObject* body = g->transform().Find("Body");
  EXPECT_NEAR(body->transform().Find("Icon")->transform().localRotation, 45, 0.5f);
  EXPECT_NEAR(body->GetComponent<engine::CanvasGroup>()->alpha, 0.5f, 0.01f);
  EXPECT_NEAR(body->transform().localScale.x, 2, 0.02f);
  EXPECT_NEAR(body->transform().localScale.y, 1.5f, 0.01f);
  EXPECT_FLOAT_EQ(g->GetComponent<engine::CanvasGroup>()->alpha, 1) << "the animator's own group is not touched";
}

TEST_F(AnimatorTest, AnimatorWithABrokenClipLogsAndDoesNothing) {
  // The text in place of a number makes the clip fail, the clip makes the controller fail, and the
  // animator is left without a state.
  Write("anim/broken.json", R"({"curves": [{"property": "alpha", "keys": [[0, "opaque"]]}]})");
  Write("anim/b.controller.json", R"({"triggers": ["go"], "states": [{"name": "A", "clip": "anim/broken.json"}]})");
  // Has to exist before the scene is built, because the load errors are logged while the files are
  // read.
  animtest::LogCapture log;
  GameObject* g = Animated(R"("controller": "anim/b.controller.json")");
  Animator* a = AnimatorOf(g);
  // Both calls and the frames after them must be harmless on an animator with no controller, and
  // together add a single warning.
  a->SetTrigger("go");
  a->Play("A");
  Frames(10);
  EXPECT_EQ(a->currentState(), "");
  auto errors = log.Lines("error");
  // The message names the file and the path to the bad value: curve 0, key 0, element 1.
  EXPECT_NE(std::find(errors.begin(), errors.end(), "anim/broken.json: /curves/0/keys/0/1: expected a number, found string"),
            errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "anim/b.controller.json: /states/0/clip: clip \"anim/broken.json\" did not load"),
            errors.end());
  EXPECT_EQ(log.Lines("warning").size(), 1u) << "the animator says once that it does nothing";
}

TEST_F(AnimatorTest, SceneEventsFireTriggersByName) {
  Write("anim/walk.controller.json", R"({"triggers": ["go"], "defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Run"}], "transitions": [{"from": "Idle", "to": "Run", "trigger": "go"}]})");
  // The button's event finds its target by object name and the method by component type and name,
  // passing the trigger as a text argument.
  auto roots = Scene(R"({"objects": [
    {"name": "Hero", "components": [{"type": "Animator", "controller": "anim/walk.controller.json"}]},
    {"name": "Button", "components": [{"type": "Probe",
      "onFire": [{"target": "Hero", "call": "Animator.SetTrigger", "args": ["go"]}]}]}]})");
  // Sent before the first frame; the trigger must wait for that frame, which then takes the
  // transition.
  roots[1]->GetComponent<coretest::Probe>()->Fire();
  Frames(1);
  EXPECT_EQ(roots[0]->GetComponent<Animator>()->currentState(), "Run");
}

TEST(AnimationModule, LivesOnAPersistentObjectAndGoesWithItsEngine) {
  {
    engine::Engine e;
    engine::AnimationModule& m = engine::EnsureAnimationModule(e);
    // A second call must return the same module instead of adding another.
    EXPECT_EQ(&engine::EnsureAnimationModule(e), &m);
    EXPECT_NE(e.persistentScene().Find("AnimationModule"), nullptr);
    GameObject* g = e.CreateGameObject("Spinner");
    auto* a = g->AddComponent<Animator>();
    a->SetEnabled(false);  // an animator and a tween still there when the engine goes
    // At 5 s the tween far outlasts the one frame that runs, so it is still active when the engine
    // is destroyed at the end of the block.
    engine::Tween::Scale(g, {2, 2, 1}, 5);
    e.Frame(1.0 / 60);
  }
  // A pointer left over from the destroyed engine would lead later code to a deleted module.
  EXPECT_EQ(engine::AnimationModule::Current(), nullptr);
}

}  // namespace
