// The skeletal-animation control components over a small rig in a scene of their own.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "game/level/AnimControll.h"
#include "game/level/AnimHome.h"
#include "game/level/AnimatorAction.h"
#include "game/level/ChangeTransform.h"
#include "game/level/FollowBone.h"
#include "game/level/RandomSpineEffect.h"
#include "game/level/SkeAnimControll.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::SkeletonAnimation;
using engine::Vec3;

// The rig: an arm straight up from (1, 0) with a hand on top; a loop, one-shots and the home pair.
constexpr const char* kRig = R"({
  "skeleton": {"pixelsPerUnit": 100, "defaultMix": 0},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100, "rotation": 90},
            {"name": "hand", "parent": "arm", "x": 50}],
  "animations": {
    "idle": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}},
    "look": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "value": 0}]}}},
    "attack": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "value": -90}]}}},
    "spark": {"duration": 0.4, "bones": {"hand": {"scale": [{"time": 0, "x": 2, "y": 2}]}}},
    "home": {"duration": 1.5},
    "wave": {"duration": 1}
  }
})";

// Gives each test an engine and a temporary asset folder holding the rig. A test describes its
// objects as JSON, loads them with Load, fetches components by object path and then runs 60 Hz
// frames.
class AnimControllTest : public testing::Test {
 protected:
  // The skeleton cache outlives a test, so it is cleared to make the rig load from this test's own
  // folder. Resetting the warn-once memory lets the test that counts warnings see its warning even
  // if an earlier one triggered the same, and the seed makes random effects repeatable.
  void SetUp() override {
    engine::SkeletonDataCache::Clear();
    engine::Log::ResetWarnOnce();
    engine::Random::SeedGlobal(7);
    e.assetsDir = dir.path();
    testsupport::WriteFile(dir.File("skeletons/rig.json"), kRig);
  }
  void TearDown() override { engine::SkeletonDataCache::Clear(); }

  // `objects` is the inside of the scene's object list.
  void Load(const std::string& objects) {
    testsupport::WriteFile(dir.File("scenes/Test.json"), R"({"objects": [)" + objects + "]}");
    e.SetBuildScenes({"scenes/Test.json"});
    std::string error;
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
  }
  // `more` is pasted in after the last component, so it has to begin with a comma. An empty `anim`
  // leaves the skeleton without a starting animation.
  static std::string Skeleton(const std::string& name, const std::string& anim, const std::string& more = "",
                              const std::string& position = "[0, 0, 0]") {
    return R"({"name": ")" + name + R"(", "position": )" + position +
           R"(, "components": [{"type": "SkeletonAnimation", "skeletonData": "skeletons/rig.json", "animationName": ")" +
           anim + R"("}, {"type": "SkeletonRenderer"})" + more + "]}";
  }
  // Returns null for an unknown path as well as for an object without the component.
  template <class T>
  T* Get(const std::string& path) {
    engine::GameObject* go = e.FindByPath(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame, so 0.35 s is 21 frames even if the product falls just
  // short of 21.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  static bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }

  testsupport::TempDir dir;
  engine::Engine e;
};

// ---- AnimControll

TEST_F(AnimControllTest, SettingTheAnimationThatPlaysDoesNotRestartIt) {
  Load(Skeleton("Thief", "idle", R"(, {"type": "AnimControll"})"));
  auto* ac = Get<game::AnimControll>("Thief");
  auto* s = Get<SkeletonAnimation>("Thief");
  ASSERT_TRUE(ac->ani) << "the skeleton of the same object";
  Seconds(0.5);
  const float t = s->state()->Current(0)->trackTime;
  // No frame runs between these calls and the check, so any difference in track time could only
  // come from a restart.
  ac->SetAnimation("idle");
  ac->SetAnimationNoLoop("idle");
  ac->SetAnimationNoLoopNoMix("idle");
  ac->AddAnimation("idle");
  EXPECT_FLOAT_EQ(s->state()->Current(0)->trackTime, t);
  // AddAnimation also looks at what is playing: adding the current animation queues nothing.
  EXPECT_EQ(s->state()->QueuedCount(0), 0u);

  ac->SetAnimation("look");
  EXPECT_TRUE(ac->checkAni("look"));
  EXPECT_TRUE(s->state()->Current(0)->loop);
  ac->SetAnimationNoLoop("attack");
  EXPECT_TRUE(ac->checkAni("attack"));
  EXPECT_FALSE(s->state()->Current(0)->loop);
  EXPECT_FALSE(ac->checkAni("look"));
}

TEST_F(AnimControllTest, AddAnimationQueuesALoopAfterTheCurrentEntry) {
  Load(Skeleton("Thief", "", R"(, {"type": "AnimControll"})"));
  auto* ac = Get<game::AnimControll>("Thief");
  ac->SetAnimationNoLoop("attack");
  ac->AddAnimation("idle");
  // The attack lasts 0.5 s. At 0.45 s it is still current, and at 0.55 s the queued entry has
  // taken over.
  Seconds(0.45);
  EXPECT_TRUE(ac->checkAni("attack"));
  Seconds(0.1);
  EXPECT_TRUE(ac->checkAni("idle"));
  // Three seconds are three lengths of "idle", so it can only still be current because it was
  // queued as a loop.
  Seconds(3);
  EXPECT_TRUE(ac->checkAni("idle")) << "looping";
}

TEST_F(AnimControllTest, DelayedCallsWaitInGameTime) {
  Load(Skeleton("Thief", "look", R"(, {"type": "AnimControll"})"));
  auto* ac = Get<game::AnimControll>("Thief");
  auto* s = Get<SkeletonAnimation>("Thief");

  // The animation is not queued at once but after 0.4 s, so the checks stand at 0.35 s and 0.45 s.
  // The entry remains queued because "look" lasts 2 s.
  ac->AddAnimationWithDelay("idle");
  Seconds(0.35);
  EXPECT_EQ(s->state()->QueuedCount(0), 0u);
  Seconds(0.1);
  EXPECT_EQ(s->state()->QueuedCount(0), 1u) << "queued at 0.4 s";

  // This delay is 0.3 s. The second of frames at time scale 0 must not count towards it, and the
  // 0.35 s after that must be enough.
  ac->SetAnimationNoLoopDelay("attack");
  e.SetTimeScale(0);
  Seconds(1);
  EXPECT_TRUE(ac->checkAni("look")) << "paused game time holds the delay";
  e.SetTimeScale(1);
  Seconds(0.35);
  EXPECT_TRUE(ac->checkAni("attack"));
  EXPECT_FALSE(s->state()->Current(0)->loop);
}

// The two delayed calls differ in when they compare with the current animation. The add queues
// regardless of what has become current by the time its delay ends, while the set compares again
// at that moment and leaves a match alone.
TEST_F(AnimControllTest, TheDelayedAddDoesNotLookAgainButTheDelayedSetDoes) {
  Load(Skeleton("Thief", "look", R"(, {"type": "AnimControll"})"));
  auto* ac = Get<game::AnimControll>("Thief");
  auto* s = Get<SkeletonAnimation>("Thief");
  ac->AddAnimationWithDelay("idle");
  ac->SetAnimation("idle");  // current before the 0.4 s are up
  Seconds(0.5);
  EXPECT_EQ(s->state()->QueuedCount(0), 1u) << "queued all the same";

  ac->SetAnimationNoLoopDelay("look");
  ac->SetAnimation("look");
  // The two samples lie at 0.2 s and 0.4 s, on either side of the 0.3 s delay. A restart in
  // between would leave a track time near 0.1 s, below the first sample.
  Seconds(0.2);
  const float t = s->state()->Current(0)->trackTime;
  Seconds(0.2);
  EXPECT_GT(s->state()->Current(0)->trackTime, t) << "already current at 0.3 s: not restarted";
  // The delayed call would have set a one-shot, so the loop flag also shows that the entry was not
  // replaced.
  EXPECT_TRUE(s->state()->Current(0)->loop);
}

TEST_F(AnimControllTest, BonePositionsAndTheSortingOrder) {
  Load(Skeleton("Thief", "attack", R"(, {"type": "AnimControll"})", "[2, 3, 0]"));
  auto* ac = Get<game::AnimControll>("Thief");
  // The bones take the pose of the attack only once a frame has run. The arm, set up at 90
  // degrees, is turned by -90 and lies flat: 100 pixels are one unit, so it sits at 2 + 1 = 3, and
  // the hand is another 0.5 along x.
  Frames(1);
  EXPECT_TRUE(Near(ac->GetBonePos("arm"), {3, 3, 0}));
  EXPECT_TRUE(Near(ac->GetBonePos("hand"), {3.5f, 3, 0})) << "the attack turns the arm flat";
  EXPECT_TRUE(Near(ac->GetBonePos("tail"), {2, 3, 0})) << "unknown bone: the skeleton's own position";
  ac->setLayer(12);
  EXPECT_EQ(Get<engine::SkeletonRenderer>("Thief")->sortingOrder, 12);
}

TEST_F(AnimControllTest, WithoutASkeletonEveryCallWarnsOnceAndDoesNothing) {
  // Opened before the scene loads so that a warning given during loading would be counted too.
  engine::Trace::Open(dir.File("trace.jsonl"));
  Load(R"({"name": "Lonely", "position": [4, 5, 0], "components": [{"type": "AnimControll"}]})");
  auto* ac = Get<game::AnimControll>("Lonely");
  ac->SetAnimation("idle");
  // A delayed call must also hold up without a skeleton, both now and when its 0.4 s are over.
  ac->AddAnimationWithDelay("idle");
  Seconds(0.5);
  EXPECT_FALSE(ac->checkAni("idle"));
  EXPECT_TRUE(Near(ac->GetBonePos("hand"), {4, 5, 0}));
  engine::Trace::Close();
  int warnings = 0;
  // Matches on component and object name, so other log lines do not disturb the count.
  for (const auto& line : testsupport::ReadJsonLines(dir.File("trace.jsonl")))
    warnings += line["ev"] == "log" && line["msg"].get<std::string>().find("AnimControll on Lonely") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// ---- SkeAnimControll

TEST_F(AnimControllTest, TheTimerAlternatesWithAWarningBeforeEachSwitch) {
  Load(Skeleton("Guard", "look", R"(, {"type": "SkeAnimControll", "anim": "Guard", "delaytime": 3, "delay2": 1,
        "startAni": "look", "endAni": "attack"})"));
  auto* timer = Get<game::SkeAnimControll>("Guard");
  auto* s = Get<SkeletonAnimation>("Guard");
  // Events and animation names are recorded separately: the first shows when listeners are told,
  // the second what the skeleton really plays.
  std::vector<std::pair<std::string, double>> seen;
  timer->warning.AddListener([&] { seen.emplace_back("warning", e.time()); });
  timer->endAnim.AddListener([&] { seen.emplace_back("end", e.time()); });
  timer->startAnim.AddListener([&] { seen.emplace_back("start", e.time()); });
  const double t0 = e.time();
  std::vector<std::pair<double, std::string>> names;
  // Nine seconds cover two rounds. Counted from the start, the warning is due at 1.9 s, the switch
  // at 3 s and the return at 4 s, and the second round follows at 5.9, 7 and 8 s.
  for (int i = 0; i < 60 * 9; ++i) {
    Frames(1);
    if (names.empty() || names.back().second != s->CurrentAnimationName(0))
      names.emplace_back(e.time() - t0, s->CurrentAnimationName(0));
  }
  ASSERT_GE(seen.size(), 6u);
  // The warning belongs only to the switch to the end animation; the return to the start animation
  // comes without one.
  const char* order[] = {"warning", "end", "start", "warning", "end", "start"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(seen[i].first, order[i]) << i;
  // A countdown switches on the frame after it runs out: a frame or two late, never early.
  EXPECT_NEAR(seen[0].second - t0, 1.9, 0.04) << "1.1 s before the switch";
  EXPECT_NEAR(seen[1].second - t0, 3.0, 0.04);
  // The length of this phase comes from delay2, not from the attack itself, which lasts only 0.5
  // s.
  EXPECT_NEAR(seen[2].second - seen[1].second, 1.0, 0.04) << "the one-shot plays 1 s";
  EXPECT_NEAR(seen[3].second - seen[2].second, 1.9, 0.04) << "warned again in the next phase";
  EXPECT_NEAR(seen[4].second - seen[2].second, 3.0, 0.04);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[1].second, "attack");
  EXPECT_EQ(names[2].second, "look");
  EXPECT_TRUE(s->state()->Current(0)->loop);
}

TEST_F(AnimControllTest, AShortLoopIsWarnedAtOnceAndAnOtherAnimationStopsTheTimer) {
  Load(Skeleton("Trap", "look", R"(, {"type": "SkeAnimControll", "anim": "Trap", "delaytime": 0.5, "delay2": 1,
        "startAni": "look", "endAni": "attack"})"));
  auto* timer = Get<game::SkeAnimControll>("Trap");
  int warnings = 0, ends = 0;
  timer->warning.AddListener([&] { ++warnings; });
  timer->endAnim.AddListener([&] { ++ends; });
  Frames(2);
  EXPECT_EQ(warnings, 1) << "delaytime under 1.1 s: the warning comes at once";
  // Set on the skeleton directly, past the timer. "idle" is neither its start nor its end
  // animation, so the pending switch must never happen, even after ten times the delay.
  Get<SkeletonAnimation>("Trap")->SetAnimation(0, "idle", true);
  Seconds(5);
  EXPECT_EQ(ends, 0) << "neither animation playing: nothing happens";
}

// ---- RandomSpineEffect

TEST_F(AnimControllTest, RandomEffectsPlayOnIdleMembersAtRandomSizes) {
  Load(Skeleton("A", "") + "," + Skeleton("B", "") + "," +
       R"({"name": "Fx", "components": [{"type": "RandomSpineEffect", "minRandomTime": 0.2, "maxRandomTime": 0.3,
            "effects": ["A", "B"], "activeAnimName": "spark"}]})");
  auto* fx = Get<game::RandomSpineEffect>("Fx");
  auto* a = Get<SkeletonAnimation>("A");
  auto* b = Get<SkeletonAnimation>("B");
  // The first frame may already have been taken off the interval, which is why the lower bound
  // allows 0.02 s less than the minimum.
  Frames(1);  // drawn when first enabled
  EXPECT_GE(fx->delaytime, 0.2f - 0.02f);
  EXPECT_LE(fx->delaytime, 0.3f);
  int played = 0;
  bool mirrored = false, upright = false;
  // The size is checked inside the start event, so the component has to resize the skeleton before
  // it starts the animation, not after.
  for (auto* s : {a, b})
    s->AddEventListener([&, s](const engine::AnimationStateEvent& ev) {
      if (ev.kind != engine::AnimationStateEvent::Kind::Start || ev.animation != "spark") return;
      ++played;
      const Vec3 scale = s->transform().localScale;
      EXPECT_GE(std::fabs(scale.x), 0.31f);
      EXPECT_LE(std::fabs(scale.x), 0.75f);
      // Mirroring only flips the sign of x. Its amount stays equal to y, so the effect is never
      // stretched.
      EXPECT_FLOAT_EQ(std::fabs(scale.x), scale.y);
      (scale.x < 0 ? mirrored : upright) = true;
    });
  Seconds(10);
  // With at most 0.3 s between draws, ten seconds give roughly 33 of them. Asking for 20 leaves
  // room for draws that start nothing.
  EXPECT_GE(played, 20);
  EXPECT_TRUE(mirrored && upright) << "half of them mirrored";
  Seconds(0.5);
  EXPECT_NE(a->CurrentAnimationName(0), "spark");
  fx->StopPlay();
  // Counted after StopPlay, so that only effects started from here on would show as a difference.
  const int before = played;
  Seconds(0.5);
  EXPECT_EQ(played - before, 0) << "no new effects after StopPlay";
  EXPECT_EQ(a->CurrentAnimationName(0), engine::kEmptyAnimationName) << "back to the setup pose";
}

TEST_F(AnimControllTest, ABusyLoneEffectStartsNothingAndTheNextIntervalIsDrawn) {
  Load(Skeleton("A", "") + "," +
       R"({"name": "Fx", "components": [{"type": "RandomSpineEffect", "minRandomTime": 0.5, "maxRandomTime": 0.5,
            "effects": ["A"], "activeAnimName": "spark"}]})");
  auto* fx = Get<game::RandomSpineEffect>("Fx");
  auto* a = Get<SkeletonAnimation>("A");
  a->SetAnimation(0, "spark", true);  // busy for good
  int starts = 0;
  // Registered after the looping animation was set, so the count covers only what the component
  // starts.
  a->AddEventListener([&](const engine::AnimationStateEvent& ev) { starts += ev.kind == engine::AnimationStateEvent::Kind::Start; });
  const Vec3 scale = a->transform().localScale;
  // Just long enough for one interval of 0.5 s to run out while the only member is busy.
  Seconds(0.55);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(a->transform().localScale, scale) << "not resized either";
  // After 0.55 s a new interval of 0.5 s has lost about 0.05 s. Without a new draw the value would
  // be near or below zero.
  EXPECT_GT(fx->delaytime, 0.4f) << "a new interval was drawn";
}

// ---- FollowBone

TEST_F(AnimControllTest, AnObjectFollowsABoneAndPointsAlongAnother) {
  Load(Skeleton("Thief", "idle", "", "[1, 1, 0]") + "," +
       R"({"name": "Lamp", "position": [0, 0, -2], "components": [{"type": "FollowBone", "skeletonAnimation": "Thief",
            "boneName": "hand", "boneName2": "arm"}]},
          {"name": "Badge", "components": [{"type": "FollowBone", "skeletonAnimation": "Thief", "boneName": "arm"}]})");
  // "idle" turns the arm from 0 to 10 degrees within a second, so it leans by about 5 degrees
  // here. Without that lean, a lamp that never turned would pass unnoticed.
  Seconds(0.5);
  auto* s = Get<SkeletonAnimation>("Thief");
  engine::Transform& lamp = e.FindByPath("Lamp")->transform();
  const Vec3 hand = s->GetBonePosition("hand");
  EXPECT_NEAR(lamp.position().x, hand.x, 1e-4);
  EXPECT_NEAR(lamp.position().y, hand.y, 1e-4);
  // Following sets x and y only, so an object keeps its place in front of or behind others.
  EXPECT_FLOAT_EQ(lamp.position().z, -2) << "its own depth";
  // The idle arm leans left of straight up by its rotation; the lamp's up runs along it.
  const Vec3 along = hand - s->GetBonePosition("arm");
  // The angle is measured from straight up, counterclockwise: a direction of (0, 1) gives 0
  // degrees and (-1, 0) gives 90.
  const float up = std::atan2(-along.x, along.y) * engine::kRad2Deg;
  EXPECT_NEAR(lamp.rotation(), up, 1e-3);
  EXPECT_GT(lamp.rotation(), 1) << "the arm has turned";
  // The badge names no second bone and simply takes over the position.
  EXPECT_TRUE(Near(e.FindByPath("Badge")->transform().position(), s->GetBonePosition("arm")));
}

// ---- AnimHome

TEST_F(AnimControllTest, TheHomeCharacterIdlesAndGesturesEveryFewSeconds) {
  Load(Skeleton("Hero", "home", R"(, {"type": "AnimHome", "anim": "Hero"})"));
  auto* s = Get<SkeletonAnimation>("Hero");
  std::vector<std::pair<std::string, double>> starts;
  // Attached after loading, so the first event seen is the change to "idle" once the opening
  // "home" of 1.5 s has ended.
  s->AddEventListener([&](const engine::AnimationStateEvent& ev) {
    if (ev.kind == engine::AnimationStateEvent::Kind::Start) starts.emplace_back(ev.animation, e.time());
  });
  // Even with the longest pause of 6 s a round takes 7.5 s, so 30 s hold at least three complete
  // rounds.
  Seconds(30);
  ASSERT_GE(starts.size(), 5u);
  EXPECT_EQ(starts[0].first, "idle");
  EXPECT_NEAR(starts[0].second, 1.5, 0.05) << "after the first gesture";
  // Steps through pairs of a gesture and the idle after it. The bound leaves out a gesture whose
  // end falls after the run.
  for (size_t i = 1; i + 1 < starts.size(); i += 2) {
    EXPECT_EQ(starts[i].first, "home");
    const double gap = starts[i].second - starts[i - 1].second;
    // The pause is drawn in whole seconds, so 4, 5 and 6 are accepted and a value such as 4.5 is
    // not.
    EXPECT_TRUE(std::fabs(gap - 4) < 0.05 || std::fabs(gap - 5) < 0.05 || std::fabs(gap - 6) < 0.05) << gap;
    EXPECT_EQ(starts[i + 1].first, "idle");
    EXPECT_NEAR(starts[i + 1].second - starts[i].second, 1.5, 0.05);
  }
}

// ---- AnimatorAction and ChangeTransform

TEST_F(AnimControllTest, ClipEventsRelayUntilFinished) {
  Load(R"({"name": "Door", "components": [{"type": "AnimatorAction"}]})");
  auto* aa = Get<game::AnimatorAction>("Door");
  int starts = 0, ends = 0;
  aa->startAction.AddListener([&] { ++starts; });
  aa->endAction.AddListener([&] { ++ends; });
  aa->StartAnim();
  aa->EndAnim();
  // Once finished, both relays go quiet, so the second pair of calls must leave the counters at
  // one.
  aa->Setfinish(true);
  aa->StartAnim();
  aa->EndAnim();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(AnimControllTest, ChangeTransformLeavesThePositionAloneAtTheOrigin) {
  Load(R"({"name": "Parent", "position": [10, 0, 0], "children": [{"name": "Obj", "position": [1, 2, 3]}]},
          {"name": "Keep", "components": [{"type": "ChangeTransform", "scale": [2, 2, 1]}]},
          {"name": "Move", "components": [{"type": "ChangeTransform", "position": [5, 6, 0], "scale": [3, 3, 3]}]})");
  engine::GameObject* obj = e.FindByPath("Parent/Obj");
  // "Keep" has no position set, and a position at the origin means that the object stays where it
  // is: at 10 + 1 = 11 in the world, with only its scale changed.
  Get<game::ChangeTransform>("Keep")->SetScale(obj);
  EXPECT_TRUE(Near(obj->transform().position(), {11, 2, 3}));
  EXPECT_EQ(obj->transform().localScale, (Vec3{2, 2, 1}));
  Get<game::ChangeTransform>("Move")->SetScale(obj);
  EXPECT_TRUE(Near(obj->transform().position(), {5, 6, 0})) << "a world position";
  // The parent stands at x = 10, so a world x of 5 has to become a local x of -5.
  EXPECT_TRUE(Near(obj->transform().localPosition, {-5, 6, 0}));
  EXPECT_EQ(obj->transform().localScale, (Vec3{3, 3, 3}));
  // A null target has to be tolerated. There is nothing to compare afterwards; reaching the end of
  // the test is the check.
  Get<game::ChangeTransform>("Move")->SetScale(nullptr);
}

}  // namespace
