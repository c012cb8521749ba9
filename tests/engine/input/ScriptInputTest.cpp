/*
 * Plays JSON-lines input scripts through ScriptPlayer and checks what the engine's input and its
 * components see on a given frame. Parse takes the whole script first; Feed then gets the time of
 * the coming frame and must run before Engine::Frame, because the results are read right after
 * that frame. A line takes effect on the first frame whose time has reached it: at 60 frames a
 * second, 0.05 falls on frame 3 and 0.02 on frame 2. Scripts can fail at either stage, in Parse
 * for a malformed line and in Feed for a target the scene cannot supply.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Script.h"

#include <gtest/gtest.h>

using engine::ScriptPlayer;
using engine::TouchPhase;

// Writes down every lifecycle call it gets, as "pause true", "focus false".
class LifecycleLog : public engine::Component {
  FILCH_COMPONENT(LifecycleLog, engine::Component)
 public:
  // A plain member that Reflect leaves out: the tests read it straight from the component.
  std::vector<std::string> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause true" : "pause false"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus true" : "focus false"); }
};
void LifecycleLog::Reflect(engine::TypeBuilder<LifecycleLog>&) {}
FILCH_REGISTER(LifecycleLog)

namespace {

// One sighting of touch 0. The frame is stored because frames without a touch leave no entry, so
// an index into the list is not a frame number.
struct Seen {
  int64_t frame;
  TouchPhase phase;
  engine::Vec2 position;
};

// Runs a script for n frames and records touch 0 on every frame.
std::vector<Seen> Play(const std::string& script, int frames, engine::Engine& e) {
  ScriptPlayer player;
  std::string error;
  // EXPECT, not ASSERT: a fatal gtest assertion returns without a value, which does not compile in
  // a function that returns a vector.
  EXPECT_TRUE(player.Parse(script, "test.jsonl", error)) << error;
  std::vector<Seen> seen;
  for (int i = 0; i < frames; ++i) {
    // Taken from the index rather than summed up, so rounding does not build up and a line due at
    // 0.05 meets 3 / 60 on frame 3.
    double t = i / 60.0;
    EXPECT_TRUE(player.Feed(t, error)) << error;
    e.Frame(1.0 / 60.0);
    // Read after the frame, with frameCount() still giving the index of the frame just run: the
    // first pass records frame 0.
    for (const auto& touch : e.input().touches())
      if (touch.fingerId == 0) seen.push_back({e.frameCount(), touch.phase, touch.position});
  }
  return seen;
}

// The script's times become frames 0, 3, 6 and 12. Frame 0 can only show Began, so the release due
// at the same time appears on frame 1, and frame 2 has no touch at all.
TEST(ScriptInput, TouchesTakeOnePhaseChangePerFrame) {
  engine::Engine e;
  // Half the 1080-pixel width the script's points are written for, so [100, 200] arrives as (50,
  // 100).
  e.input().screenSize = {540, 960};
  // Down and up in the same frame: the release waits for the next frame.
  auto seen = Play(R"({"at": 0, "touch": "down", "screen": [100, 200]}
{"at": 0, "touch": "up", "screen": [100, 200]}
{"at": 0.05, "touch": "down", "screen": [1080, 1920]}
{"at": 0.1, "touch": "move", "screen": [540, 960]}
{"at": 0.2, "touch": "up", "screen": [540, 960]})",
                   20, e);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].position, (engine::Vec2{50, 100})) << "canvas pixels scale to the window's width";
  EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[1].frame, 1);
  EXPECT_EQ(seen[2].frame, 3) << "the ended touch is gone on the next frame";
  EXPECT_EQ(seen[2].phase, TouchPhase::Began);
  EXPECT_EQ(seen[3].phase, TouchPhase::Stationary) << "a held touch that does not move";
  // Searches for the first Moved because the held touch also leaves Stationary entries on the
  // frames before it.
  auto moved = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.phase == TouchPhase::Moved; });
  ASSERT_NE(moved, seen.end());
  EXPECT_EQ(moved->frame, 6);
  EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
  EXPECT_EQ(seen.back().frame, 12);
}

// 0.1 s is 6 frames, so the 120 units of path are covered at 20 a frame: Began on frame 0, moves
// on frames 1 to 6, and Ended on a frame of its own, 7. The third move lands exactly on the corner
// at (60, 0).
TEST(ScriptInput, DragMovesOncePerFrameAtConstantSpeedThenEnds) {
  engine::Engine e;
  // As wide as the script's canvas, so points pass through unscaled and the distances below can be
  // read off the path.
  e.input().screenSize = {1080, 1920};
  // Screen points so no camera is needed: 0.1 s along an L of length 60 + 60.
  auto seen = Play(R"({"at": 0, "drag": {"screen": true, "path": [[0, 0], [60, 0], [60, 60]], "seconds": 0.1}})", 12, e);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().phase, TouchPhase::Began);
  std::vector<engine::Vec2> moves;
  for (const auto& s : seen)
    if (s.phase == TouchPhase::Moved) moves.push_back(s.position);
  ASSERT_EQ(moves.size(), 6u);
  EXPECT_NEAR(moves[0].x, 20, 1e-3);
  EXPECT_NEAR(moves[2].x, 60, 1e-3);
  EXPECT_NEAR(moves[2].y, 0, 1e-3);
  EXPECT_NEAR(moves[5].y, 60, 1e-3);
  EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
  EXPECT_EQ(seen.back().frame, 7);
}

TEST(ScriptInput, BadLinesAreRejectedWithTheirNumber) {
  struct Case {
    const char* script;
    // Looked up as a substring, so a case may give just the part of the message that matters to
    // it.
    const char* expected;
  };
  const Case cases[] = {
      {"{\"at\": 0, \"touch\": \"move\", \"screen\": [0, 0]}", "test.jsonl:1: finger 0 is not down"},
      {"{\"at\": 1, \"back\": true}\n{\"at\": 0.5, \"back\": true}", "test.jsonl:2: \"at\" goes back in time"},
      {"{\"at\": 0, \"jump\": true}", "test.jsonl:1: unknown key \"jump\""},
      {"{\"touch\": \"down\", \"screen\": [0, 0]}", "test.jsonl:1: needs \"at\""},
      {"{\"at\": 0, \"clock\": \"+26x\"}", "test.jsonl:1: \"clock\" is"},
      {"\n\nnot json", "test.jsonl:3: not a JSON object"},
      {"{\"at\": 0, \"touch\": \"down\", \"screen\": [0, 0], \"world\": [0, 0]}", "exactly one of \"screen\" and \"world\""},
      {"{\"at\": 0, \"tap\": {\"button\": \"Next\"}}", "test.jsonl:1: \"tap\": {\"button\": \"Type.Method\"}"},
      {"{\"at\": 0, \"tap\": {\"path\": \"A.B\"}}", "test.jsonl:1: \"tap\": {\"button\": \"Type.Method\"}"},
      {"{\"at\": 0, \"app\": \"sleep\"}", "test.jsonl:1: \"app\" is pause, resume, focus or unfocus"},
      {"{\"at\": 0, \"dump\": \"world\"}", "test.jsonl:1: \"dump\" is \"ui\""},
      {"{\"at\": 0, \"dump\": \"ui\", \"back\": true}", "test.jsonl:1: needs exactly one of"},
      {"{\"at\": 0, \"back\": true}\n{\"at\": 1, \"ad\": \"skip\"}", "test.jsonl:2: \"ad\" is close, reward or fail"},
      {"{\"at\": 0, \"ad\": true}", "test.jsonl:1: \"ad\" is close, reward or fail"},
      {"{\"at\": 0, \"ad\": \"close\", \"quit\": true}", "test.jsonl:1: needs exactly one of"},
  };
  for (const Case& c : cases) {
    ScriptPlayer p;
    std::string error;
    EXPECT_FALSE(p.Parse(c.script, "test.jsonl", error)) << c.script;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// Both scripts are well formed, so Parse accepts them. They fail in Feed, where the tap needs an
// object to hit and the world point needs a camera to turn it into a screen position; this engine
// has neither.
TEST(ScriptInput, WorldPointsAndTapsNeedTheirLayers) {
  engine::Engine e;
  ScriptPlayer p;
  std::string error;
  ASSERT_TRUE(p.Parse("{\"at\": 0, \"tap\": \"Canvas/Play\"}", "s", error));
  EXPECT_FALSE(p.Feed(0, error));
  EXPECT_NE(error.find("line 1: cannot tap \"Canvas/Play\""), std::string::npos) << error;

  // Parsing again on the same player replaces the failed script, and its line is due from time 0
  // again.
  ASSERT_TRUE(p.Parse("{\"at\": 0, \"touch\": \"down\", \"world\": [1, 2]}", "s", error));
  EXPECT_FALSE(p.Feed(0, error));
  EXPECT_NE(error.find("need a main camera"), std::string::npos) << error;
}

// 0.02 lies between frame 1 (0.0167) and frame 2 (0.0333), so the key shows on index 2 and is gone
// on index 3 without a release line.
TEST(ScriptInput, BackKeyLastsOneFrame) {
  engine::Engine e;
  ScriptPlayer p;
  std::string error;
  ASSERT_TRUE(p.Parse("{\"at\": 0.02, \"back\": true}", "s", error));
  std::vector<bool> back;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(p.Feed(i / 60.0, error));
    e.Frame(1.0 / 60.0);
    back.push_back(e.input().backPressed());
  }
  EXPECT_EQ(back, (std::vector<bool>{false, false, true, false}));
}

// Two events share each time, which checks that neither is put off to a later frame as a second
// touch phase would be. The pair at 0.02 arrives on frame 2 and the pair at 0.05 on frame 3.
TEST(ScriptInput, AppEventsReachTheLifecycleHooksOnTheirFrame) {
  engine::Engine e;
  auto* log = e.CreateGameObject("A")->AddComponent<LifecycleLog>();
  auto* off = e.CreateGameObject("B")->AddComponent<LifecycleLog>();
  off->gameObject()->SetActive(false);
  ScriptPlayer p;
  std::string error;
  ASSERT_TRUE(p.Parse(R"({"at": 0.02, "app": "unfocus"}
{"at": 0.02, "app": "pause"}
{"at": 0.05, "app": "resume"}
{"at": 0.05, "app": "focus"})",
                      "s", error))
      << error;
  // The running number of calls after each frame, which shows when the calls came; the log itself
  // only shows their order.
  std::vector<size_t> seen;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(p.Feed(i / 60.0, error)) << error;
    e.Frame(1.0 / 60.0);
    seen.push_back(log->calls.size());
  }
  EXPECT_EQ(log->calls, (std::vector<std::string>{"focus false", "pause true", "pause false", "focus true"}));
  EXPECT_EQ(seen, (std::vector<size_t>{0, 0, 2, 4, 4})) << "in file order, on the frame they are due";
  EXPECT_TRUE(off->calls.empty()) << "an inactive object hears nothing";
}

}  // namespace
