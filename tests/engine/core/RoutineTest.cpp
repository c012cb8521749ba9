/*
 * Checks on which frame coroutines and delayed calls resume. The Timeline component offers one
 * small routine per kind of wait, and each routine leaves a mark with the current frame number
 * when it gets past its wait. The fixture runs frame 0 before the test body, so a routine started
 * there has its first chance to resume on frame 1. Tests then run a number of frames and look up
 * the marks, also while the game is paused, the object is inactive or the component has been
 * destroyed.
 */
#include "tests/engine/core/CoreFixtures.h"

using coretest::EngineTest;
using engine::Routine;

namespace {

// Records the frame on which each step of its routines ran.
class Timeline : public engine::Component {
  FILCH_COMPONENT(Timeline, engine::Component)
 public:
  std::vector<std::pair<std::string, int64_t>> marks;
  bool flag = false;

  void Mark(std::string what) { marks.emplace_back(std::move(what), engine::Time::frameCount()); }

  Routine GameWait(float s) {
    Mark("start");
    co_await engine::WaitForSeconds{s};
    Mark("game");
  }
  Routine RealWait(float s) {
    co_await engine::WaitForSecondsRealtime{s};
    Mark("real");
  }
  Routine FrameWait() {
    co_await engine::NextFrame{};
    Mark("frame");
  }
  Routine StepWait() {
    co_await engine::NextPhysicsStep{};
    Mark("step");
  }
  Routine UntilFlag() {
    // The condition reads the member through this, so a test can set flag from outside and the
    // routine sees it at a later check.
    co_await engine::WaitUntil{[this] { return flag; }};
    Mark("until");
  }
  Routine Inner() {
    co_await engine::NextFrame{};
    Mark("inner");
  }
  Routine Outer() {
    co_await Inner();
    Mark("outer");
  }
  Routine Forever() {
    while (true) {
      Mark("tick");
      co_await engine::NextFrame{};
    }
  }
  void Later() { Mark("later"); }
};

// Invoke looks methods up by string, so Later must be registered under that name; an unregistered
// name is not scheduled, as the delayed-call test shows with "NoSuchMethod".
void Timeline::Reflect(engine::TypeBuilder<Timeline>& t) { t.Method("Later", &Timeline::Later); }
FILCH_REGISTER(Timeline)

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = engine.CreateGameObject("T");
    tl = go->AddComponent<Timeline>();
    Frames(1);  // frame 0
  }
  // Gives the frame of the first mark with this name, or -1 if there is none. Clear the marks
  // before reusing a name, or the older frame is returned.
  int64_t FrameOf(const std::string& what) const {
    for (const auto& [w, f] : tl->marks)
      if (w == what) return f;
    return -1;
  }
  engine::GameObject* go = nullptr;
  Timeline* tl = nullptr;
};

TEST_F(RoutineTest, FirstStretchRunsInsideStart) {
  // The body runs up to its first co_await inside StartCoroutine, so "start" is marked before any
  // further frame.
  tl->StartCoroutine(tl->GameWait(0.5f));
  EXPECT_EQ(FrameOf("start"), 0);
  EXPECT_EQ(FrameOf("game"), -1);
}

TEST_F(RoutineTest, WaitsResumeWhereTheirClockSays) {
  struct Case {
    float timeScale;
    int frames;
    const char* mark;
    int64_t expectedFrame;  // -1: not resumed
  };
  // Started on frame 0; each later frame adds 1/60 s of real time.
  const Case cases[] = {
      {1, 40, "game", 30},  // 0.5 s of game time
      {0, 40, "game", -1},  // paused game time never reaches it
      {0, 40, "real", 30},  // real time runs on while paused
      {1, 5, "frame", 1},
      {0, 5, "frame", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mark) + " at time scale " + std::to_string(c.timeScale));
    engine::Engine::Current().SetTimeScale(c.timeScale);
    tl->marks.clear();
    // The wait from the paused "game" case is still pending, so it has to be stopped before it can
    // leak into later cases.
    tl->StopAllCoroutines();
    int64_t base = engine.frameCount();
    std::string m = c.mark;
    if (m == "game") tl->StartCoroutine(tl->GameWait(0.5f));
    if (m == "real") tl->StartCoroutine(tl->RealWait(0.5f));
    if (m == "frame") tl->StartCoroutine(tl->FrameWait());
    Frames(c.frames);
    int64_t f = FrameOf(c.mark);
    // Frame numbers keep growing across cases, so the result is taken relative to base, while -1
    // is passed through unchanged.
    EXPECT_EQ(f < 0 ? -1 : f - base, c.expectedFrame);
  }
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheNextStep) {
  tl->StartCoroutine(tl->StepWait());
  Frames(1);
  EXPECT_EQ(FrameOf("step"), -1) << "1/60 s is not yet a 0.02 s step";
  Frames(1);
  // Two frames add up to about 0.033 s, which is enough for one step of 0.02 s.
  EXPECT_EQ(FrameOf("step"), 2);

  tl->marks.clear();
  engine.SetTimeScale(0);
  tl->StartCoroutine(tl->StepWait());
  Frames(10);
  EXPECT_EQ(FrameOf("step"), -1) << "no steps while the game is paused";
}

TEST_F(RoutineTest, WaitUntilNestedRoutinesAndDeactivation) {
  tl->StartCoroutine(tl->UntilFlag());
  tl->StartCoroutine(tl->Outer());
  Frames(3);
  EXPECT_EQ(FrameOf("until"), -1);
  EXPECT_EQ(FrameOf("inner"), 1);
  EXPECT_EQ(FrameOf("outer"), 1) << "the caller continues in the same frame its nested routine ends";
  tl->flag = true;
  Frames(1);
  EXPECT_EQ(FrameOf("until"), 4);

  tl->marks.clear();
  tl->StartCoroutine(tl->Forever());
  Frames(2);
  go->SetActive(false);
  Frames(3);
  go->SetActive(true);
  Frames(3);
  // One tick comes from the start itself and two from the frames that follow; reactivation adds
  // none.
  EXPECT_EQ(tl->marks.size(), 3u) << "deactivation ends a routine for good";
  EXPECT_EQ(tl->StartCoroutine(tl->Forever()).value != 0, true);
  go->SetActive(false);
  EXPECT_FALSE(tl->StartCoroutine(tl->Forever())) << "an inactive object cannot start routines";
}

TEST_F(RoutineTest, DelayedCallsRunInGameTimeSurviveDeactivationAndDieWithTheComponent) {
  tl->Invoke("Later", 0.5f);
  EXPECT_TRUE(tl->IsInvoking("Later"));
  go->SetActive(false);
  Frames(31);
  EXPECT_EQ(FrameOf("later"), 30);
  EXPECT_FALSE(tl->IsInvoking("Later"));

  tl->marks.clear();
  tl->InvokeRepeating("Later", 0.1f, 0.1f);
  Frames(31);
  // Calls fall on frames 6, 12, 18, 24 and 30 after the start, although the object is still
  // inactive.
  EXPECT_EQ(tl->marks.size(), 5u);
  tl->CancelInvoke("Later");
  Frames(30);
  EXPECT_EQ(tl->marks.size(), 5u);

  tl->Invoke("Later", 0.1f);
  engine.SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(tl->marks.size(), 5u) << "paused game time holds delayed calls";
  engine.SetTimeScale(1);
  engine.Destroy(tl);
  // The call left over from above would come due here; tl now dangles, so the check goes through
  // the object.
  Frames(30);
  EXPECT_EQ(go->GetComponent<Timeline>(), nullptr);

  auto* t2 = go->AddComponent<Timeline>();
  t2->Invoke("NoSuchMethod", 0);  // logged, never run
  EXPECT_FALSE(t2->IsInvoking("NoSuchMethod"));
}

// Stopping does not cut off the running stretch: "b" is still marked, and the routine ends at the
// co_await, before "c".
TEST_F(RoutineTest, StoppingARoutineFromInsideItselfEndsItAtItsNextWait) {
  struct Self {
    static Routine Run(Timeline* t) {
      t->Mark("a");
      t->StopAllCoroutines();
      t->Mark("b");
      co_await engine::NextFrame{};
      t->Mark("c");
    }
  };
  tl->StartCoroutine(Self::Run(tl));
  Frames(3);
  ASSERT_EQ(tl->marks.size(), 2u);
  EXPECT_EQ(tl->marks[1].first, "b");
}

TEST_F(RoutineTest, TenThousandRoutinesResumeTogether) {
  for (int i = 0; i < 10000; ++i) tl->StartCoroutine(tl->FrameWait());
  Frames(1);
  EXPECT_EQ(tl->marks.size(), 10000u);
}

}  // namespace
