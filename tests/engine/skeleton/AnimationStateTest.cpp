/*
 * Plays the animations of a small rig on numbered tracks and checks what is current, which events
 * are heard and what pose comes out. Update moves the clocks, starts queued entries and reports
 * events; Apply then writes the mixed pose into a skeleton, so a pose check needs an Apply after
 * the last change. The fixture's helpers do that Apply themselves. Several tests make further
 * AnimationState objects from the same data to start again from a clean clock.
 */
#include "engine/skeleton/AnimationState.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AnimationState;
using engine::AnimationStateEvent;
using Kind = AnimationStateEvent::Kind;

// The data is declared first because the skeleton and the state are both built from it, and
// members are initialised in the order of declaration.
class AnimationStateTest : public testing::Test {
 protected:
  std::shared_ptr<const engine::SkeletonData> data = skeletontest::Rig();
  engine::Skeleton skeleton{data};
  AnimationState state{data};
  std::vector<std::string> heard;

  // Writes events down as text, such as "complete wave", or "event wave mid" for a key inside an
  // animation. The listener holds this fixture, so a copy given to another state still adds to the
  // same list.
  void Listen() {
    state.listener = [this](const AnimationStateEvent& ev) {
      // Indexed by the kind's number, so the words must stay in the order of the enum.
      static const char* kinds[] = {"start", "complete", "end", "event"};
      std::string line = std::string(kinds[static_cast<int>(ev.kind)]) + " " + ev.animation;
      if (ev.event) line += " " + ev.event->name;
      heard.push_back(line);
    };
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(heard.begin(), heard.end(), line)); }
  // Not a plain read: it applies the state to the skeleton first. The arm is bone 1, with a setup
  // rotation of 90 degrees.
  float ArmRotation() {
    state.Apply(skeleton);
    return skeleton.pose()[1].rotation;
  }
  float RootY() {
    state.Apply(skeleton);
    return skeleton.pose()[0].y;
  }
};

// For a loop 2.3 s in with no delay, the next entry is due at 3.0, a wait of 0.7. The test stops 1
// ms short and expects the old name, then steps 2 ms and expects the new one with about 1 ms on
// its clock.
TEST_F(AnimationStateTest, QueuedEntriesStartByTheDelayRule) {
  struct Case {
    bool loop;        // of the entry playing
    float playedFor;  // when the next one is queued
    float delay;
    float startsAt;   // on the playing entry's clock
  };
  const Case cases[] = {
      {false, 0.3f, 0, 1.0f},     // a one-shot: at its end
      {false, 0.3f, -0.5f, 1.0f}, // a negative delay is the same as none
      {true, 2.3f, 0, 3.0f},      // a loop: at the end of the pass in progress
      {true, 0.0f, 0, 1.0f},
      {true, 0.3f, 2.5f, 2.5f},   // a positive delay counts from the entry's start, loop or not
      {false, 0.3f, 1.5f, 1.5f},  // a one-shot holds its last pose until then
      {true, 2.3f, 0.5f, 2.3f},   // a moment already past: at the next update
  };
  for (const Case& c : cases) {
    AnimationState s(data);
    s.SetAnimation(0, "wave", c.loop);
    s.Update(c.playedFor);
    ASSERT_TRUE(s.AddAnimation(0, "jump", false, c.delay));
    const float wait = c.startsAt - c.playedFor;
    // A moment already past leaves no time before the start to check, so such a case goes straight
    // to the last step.
    if (wait > 0.002f) {
      s.Update(wait - 0.001f);
      EXPECT_EQ(s.CurrentName(0), "wave") << "loop " << c.loop << " delay " << c.delay;
    }
    s.Update(0.002f);
    EXPECT_EQ(s.CurrentName(0), "jump") << "loop " << c.loop << " delay " << c.delay;
    EXPECT_LT(s.Current(0)->trackTime, 0.0021f) << "the time past the start is carried over";
  }
}

TEST_F(AnimationStateTest, AnEntryAddedToAnEmptyTrackStartsAtOnceOrAfterItsDelay) {
  state.AddAnimation(0, "wave", true, 0);
  EXPECT_EQ(state.CurrentName(0), "wave");

  AnimationState later(data);
  later.AddAnimation(0, "wave", true, 0.5f);
  // While the delay runs, the track plays the empty animation, and its name is what is reported.
  EXPECT_EQ(later.CurrentName(0), engine::kEmptyAnimationName);
  later.Update(0.49f);
  EXPECT_EQ(later.CurrentName(0), engine::kEmptyAnimationName);
  later.Update(0.02f);
  EXPECT_EQ(later.CurrentName(0), "wave");
}

TEST_F(AnimationStateTest, TheCurrentNameFollowsTheQueueAndAFinishedOneShotStaysCurrent) {
  EXPECT_EQ(state.CurrentName(0), "");
  state.SetAnimation(0, "jump", false);
  state.AddAnimation(0, "wave", false, 0);
  state.AddAnimation(0, "step", false, 0);
  // The playing entry is not counted: three were given and two wait.
  EXPECT_EQ(state.QueuedCount(0), 2u);
  state.Update(0.6f);
  EXPECT_EQ(state.CurrentName(0), "wave");
  state.Update(1.0f);
  EXPECT_EQ(state.CurrentName(0), "step");
  state.Update(5.0f);
  EXPECT_EQ(state.CurrentName(0), "step");
  EXPECT_FLOAT_EQ(ArmRotation(), 90 + 45) << "holding the last pose";
  EXPECT_FALSE(state.SetAnimation(0, "dance", true));
  // Tracks are numbered from 0, so kMaxTracks is the first number out of range.
  EXPECT_FALSE(state.SetAnimation(AnimationState::kMaxTracks, "wave", true));
  EXPECT_EQ(state.CurrentName(0), "step") << "an unknown name changes nothing";
  state.SetAnimation(0, "wave", true);
  EXPECT_EQ(state.QueuedCount(0), 0u);
  state.ClearTracks();
  EXPECT_EQ(state.CurrentName(0), "");
  EXPECT_FLOAT_EQ(ArmRotation(), 90) << "cleared tracks leave the setup pose";
}

TEST_F(AnimationStateTest, EventsFireOncePerPass) {
  Listen();
  state.SetAnimation(0, "wave", true);
  // Quarters add up exactly in floating point, so the twelfth step lands right on 3 s. That
  // completes the third pass and also fires the key at the start of the fourth, which gives 4
  // starts but 3 completions.
  for (int i = 0; i < 12; ++i) state.Update(0.25f);  // 3 s in quarter steps: passes 0, 1, 2 and the start of 3
  EXPECT_EQ(Count("event wave start"), 4);
  EXPECT_EQ(Count("event wave mid"), 3);
  EXPECT_EQ(Count("complete wave"), 3);

  heard.clear();
  AnimationState big(data);
  big.listener = state.listener;
  big.SetAnimation(0, "wave", true);
  // Keys at 0, 1 and 2 s make three starts, and passes end at 1 and 2 s. The skipped time must be
  // walked through pass by pass, not just jumped over.
  big.Update(2.6f);  // one long frame over two whole passes
  EXPECT_EQ(Count("event wave start"), 3);
  EXPECT_EQ(Count("event wave mid"), 3);
  EXPECT_EQ(Count("complete wave"), 2);

  heard.clear();
  AnimationState once(data);
  once.listener = state.listener;
  once.SetAnimation(0, "wave", false);
  for (int i = 0; i < 20; ++i) once.Update(0.25f);
  EXPECT_EQ(Count("event wave mid"), 1) << "a finished one-shot keys nothing more";
  EXPECT_EQ(Count("complete wave"), 1);
}

TEST_F(AnimationStateTest, StartsAndEndsAreReportedInOrder) {
  Listen();
  state.SetAnimation(0, "jump", false);
  state.AddAnimation(0, "step", false, 0);
  state.Update(0.6f);
  // The old entry completes and ends before the new one starts, all within one Update.
  const std::vector<std::string> expected = {"start jump", "complete jump", "end jump", "start step"};
  EXPECT_EQ(heard, expected);
}

TEST_F(AnimationStateTest, AListenerMaySetAnimationsFromAnEvent) {
  // The listener replaces the track's entry while Update is still reporting on it, so Update has
  // to cope with the track changing during the call.
  state.listener = [this](const AnimationStateEvent& ev) {
    if (ev.kind == Kind::Complete) state.SetAnimation(0, "step", true);
  };
  state.SetAnimation(0, "jump", false);
  state.Update(0.7f);
  EXPECT_EQ(state.CurrentName(0), "step");
}

TEST_F(AnimationStateTest, ChangesCrossfadeFromWhatIsShown) {
  state.SetAnimation(0, "wave", true);
  state.Update(0.5f);
  EXPECT_FLOAT_EQ(ArmRotation(), 90 + 45);
  // Jump does not turn the arm, so the arm fades back to its setup: half way through the mix, 45
  // degrees are down to 22.5, which gives 112.5.
  state.SetAnimation(0, "jump", false);  // mixes over 0.2 s
  EXPECT_FLOAT_EQ(ArmRotation(), 135) << "no jump at the change";
  state.Update(0.1f);
  EXPECT_NEAR(ArmRotation(), 112.5f, 1e-3) << "half way back to the setup rotation";
  EXPECT_NEAR(RootY(), 10.0f, 1e-3) << "half way to the jump's 20 px at 0.1 s";
  state.SetAnimation(0, "step", false);  // interrupting a fade starts from the faded pose
  EXPECT_NEAR(ArmRotation(), 112.5f, 1e-3);
  // 0.25 s is longer than the fade, so nothing of the earlier pose may remain.
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(ArmRotation(), 90) << "the step rotation holds 0 until 0.5 s";
  EXPECT_FLOAT_EQ(skeleton.pose()[2].scaleY, 3);
}

TEST_F(AnimationStateTest, EmptyAnimationsReturnToTheSetupPose) {
  state.SetAnimation(0, "wave", true);
  state.Update(0.5f);
  // The result is dropped; the call is made for its Apply, which puts the 135 degree pose on the
  // skeleton before the change.
  ArmRotation();
  state.SetEmptyAnimation(0, 0.2f);
  EXPECT_EQ(state.CurrentName(0), engine::kEmptyAnimationName);
  state.Update(0.1f);
  EXPECT_NEAR(ArmRotation(), 112.5f, 1e-3);
  state.Update(0.1f);
  EXPECT_FLOAT_EQ(ArmRotation(), 90);

  AnimationState after(data);
  after.SetAnimation(0, "step", false);
  // Queued with neither mix nor delay, the empty animation waits for the end of step, as a queued
  // one-shot's follower does. At 0.9 s step still shows, and at 1.1 s it is gone.
  after.AddEmptyAnimation(0, 0, 0);
  after.Update(0.9f);
  after.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.pose()[1].rotation, 135);
  after.Update(0.2f);
  EXPECT_EQ(after.CurrentName(0), engine::kEmptyAnimationName);
  after.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.pose()[1].rotation, 90) << "no mix: straight back";
  // Scale returns too: bones that step changed must not keep its last values.
  EXPECT_FLOAT_EQ(skeleton.pose()[2].scaleY, 1);
}

TEST_F(AnimationStateTest, HigherTracksOverrideTheBonesTheyKey) {
  state.SetAnimation(0, "wave", true);
  state.SetAnimation(1, "step", true);
  state.Update(0.6f);
  // At 0.8 s in all, wave alone would turn the arm by 72 degrees and step by 45, so 135 shows that
  // track 1 replaced the value and did not add to it.
  state.Update(0.2f);  // past the 0.2 s fade
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.pose()[1].rotation, 135) << "track 1's step, not track 0's wave";
  // With a mix of zero the track lets go at the next Apply, without an Update.
  state.SetEmptyAnimation(1, 0);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.pose()[1].rotation, 90 + 72, 1e-3) << "track 0 shows through again";
}

}  // namespace
