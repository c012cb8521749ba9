// Clip curves, clip time, and what a bad clip or controller file reports.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "tests/engine/anim/AnimFixtures.h"

#include <gtest/gtest.h>

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Interpolation;
using engine::Keyframe;

namespace {

// Each pair is {time, value}. The last Keyframe field goes in as 0, and PrepareSlopes runs only
// after every key has been added, so a curve is complete before a test evaluates it.
AnimationCurve Curve(Interpolation interpolation, std::vector<std::pair<float, float>> keys) {
  AnimationCurve c;
  c.interpolation = interpolation;
  for (auto [t, v] : keys) c.keys.push_back(Keyframe{t, v, 0});
  c.PrepareSlopes();
  return c;
}

// Every row builds its own curve and samples it once, so no row depends on another. The rows cover
// the inside of a segment, both sides of the key range, a lone key, and a time that falls exactly
// on a key.
TEST(AnimationCurve, SamplesBetweenAndHoldsOutsideTheKeys) {
  struct Case {
    const char* what;
    Interpolation interpolation;
    std::vector<std::pair<float, float>> keys;
    float at;
    float expected;
  };
  // Worked values: the second linear segment runs from 10 at time 1 to 0 at time 3, so time 2 is
  // halfway and gives 5. The smooth quarter is 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 =
  // 0.15625. Where two keys share time 1, with values 0 and 8, sampling at exactly 1 must return
  // the later key's 8.
  const std::vector<Case> cases = {
      {"linear halfway", Interpolation::Linear, {{0, 0}, {1, 10}}, 0.5f, 5},
      {"linear second segment", Interpolation::Linear, {{0, 0}, {1, 10}, {3, 0}}, 2, 5},
      {"held before the first key", Interpolation::Linear, {{0.5f, 2}, {1, 4}}, 0, 2},
      {"held after the last key", Interpolation::Smooth, {{0, 2}, {1, 4}}, 7, 4},
      {"single key", Interpolation::Smooth, {{0, 3}}, 0.4f, 3},
      // Two smooth keys are flat at both ends: the smoothstep shape.
      {"smooth quarter", Interpolation::Smooth, {{0, 0}, {1, 1}}, 0.25f, 0.15625f},
      {"smooth halfway", Interpolation::Smooth, {{0, 0}, {1, 1}}, 0.5f, 0.5f},
      {"smooth through a key", Interpolation::Smooth, {{0, 0.7f}, {0.15f, 1.05f}, {0.25f, 1}}, 0.15f, 1.05f},
      {"step holds the earlier key", Interpolation::Step, {{0, 1}, {1, 5}}, 0.99f, 1},
      {"equal times jump", Interpolation::Linear, {{0, 0}, {1, 0}, {1, 8}, {2, 8}}, 1, 8},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Curve(c.interpolation, c.keys).Evaluate(c.at), c.expected, 1e-5f) << c.what;
  }
}

TEST(AnimationCurve, SmoothNeverPassesAKeyBetweenTwoKeys) {
  // The panel pop: up past 1 and back. A plain cubic through the keys would overshoot 1.05.
  AnimationCurve pop = Curve(Interpolation::Smooth, {{0, 0.7f}, {0.15f, 1.05f}, {0.25f, 1}});
  float prev = pop.Evaluate(0);
  // Steps of one millisecond take t from just after the first key to the last key at 0.25. Step
  // 150 lands on the peak key at 0.15, so the peak itself is sampled and counts as part of the
  // rise.
  for (int i = 1; i <= 250; ++i) {
    float t = i / 1000.0f;
    float v = pop.Evaluate(t);
    // The limits are the largest and smallest key values, with a little slack for float rounding.
    EXPECT_LE(v, 1.05f + 1e-5f) << t;
    EXPECT_GE(v, 0.7f - 1e-5f) << t;
    // The limits above would still let the curve wobble inside a segment, so each sample is also
    // compared with the one before it. The first sample after 0.15 is compared with the peak,
    // which makes the turn itself part of the check.
    if (t <= 0.15f) EXPECT_GE(v, prev - 1e-6f) << "rises up to the peak key, at " << t;
    else EXPECT_LE(v, prev + 1e-6f) << "falls after it, at " << t;
    prev = v;
  }
}

// LocalTime maps a running time to a time inside the clip. Without looping it clamps to 0..length,
// so with length 2, -1 gives 0 and 5 gives 2. With looping it takes the remainder, so 5.25 gives
// 5.25 - 2 * 2 = 1.25, and a time equal to the length is already the start of the next round, 0.
TEST(AnimationClip, LocalTimeWrapsWhenLoopingAndClampsOtherwise) {
  AnimationClip once;
  once.length = 2;
  AnimationClip looping;
  looping.length = 2;
  looping.loop = true;
  struct Case {
    const AnimationClip* clip;
    double t;
    double expected;
  };
  const std::vector<Case> cases = {
      {&once, -1, 0}, {&once, 1.5, 1.5}, {&once, 5, 2},
      {&looping, 1.5, 1.5}, {&looping, 2, 0}, {&looping, 5.25, 1.25},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.clip->LocalTime(c.t), c.expected, 1e-9) << c.t;
}

// Position and scale each become an x curve followed by a y curve, in file order. The four curves
// are therefore position x, position y, scale x and scale y, and indexes 1 and 3 below are the y
// halves.
TEST(AnimationClip, ReadsVectorPropertiesIntoOneCurvePerCoordinate) {
  std::vector<std::string> errors;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"loop": true, "curves": [
      {"path": "Icon", "property": "position", "keys": [[0, [1, 2]], [0.5, [3, 4]]]},
      {"property": "scale", "interpolation": "step", "keys": [[0, 0.5], [1, [2, 3]]]}],
      "events": [{"time": 0.75, "call": "Say", "arg": "late"}, {"time": 0.25, "call": "Hit", "arg": 2}]})"),
                                      "anim/x.json", errors);
  // The message is evaluated only when the assertion fails, so errors.front() is not touched on an
  // empty list after a successful read.
  ASSERT_TRUE(clip) << errors.front();
  // The position keys end at 0.5 and the later event is at 0.75, so the last scale key at 1
  // decides the length.
  EXPECT_FLOAT_EQ(clip->length, 1) << "length defaults to the last key or event";
  ASSERT_EQ(clip->curves.size(), 4u);
  EXPECT_EQ(clip->curves[1].path, "Icon");
  EXPECT_EQ(clip->curves[1].property, engine::CurveProperty::PositionY);
  EXPECT_FLOAT_EQ(clip->curves[1].curve.Evaluate(0.5f), 4);
  EXPECT_FLOAT_EQ(clip->curves[3].curve.Evaluate(0), 0.5f) << "a single number scales both axes";
  // A step curve takes a key's value at that key's own time: 0.5 is held until 1, where y becomes
  // 3.
  EXPECT_FLOAT_EQ(clip->curves[3].curve.Evaluate(1), 3);
  ASSERT_EQ(clip->events.size(), 2u);
  // The JSON lists the event at 0.75 before the one at 0.25, so finding "Hit" first shows that
  // reading sorts them.
  EXPECT_EQ(clip->events[0].method, "Hit") << "events are kept in time order";
  EXPECT_EQ(clip->events[0].arg, engine::Value(int32_t{2}));
}

TEST(AnimationClip, BadFilesNameTheFileThePointerAndTheReason) {
  struct Case {
    const char* json;
    const char* expected;  // the start of the first error
  };
  // Array positions in the pointers count from zero: /curves/0/keys/1/0 is the time of the second
  // key and /curves/0/keys/1/1 is its value. In the last row the only key is at time 0 and no
  // length is given, so the length comes out as 0 and there is nothing to loop over.
  const std::vector<Case> cases = {
      {R"([1])", "anim/bad.json: /: expected a clip object"},
      {R"({"lenght": 1})", "anim/bad.json: /lenght: unknown key"},
      {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})", "anim/bad.json: /curves/0/property: unknown property \"colour\""},
      {R"({"curves": [{"property": "alpha"}]})", "anim/bad.json: /curves/0: a curve needs \"keys\""},
      {R"({"curves": [{"property": "alpha", "keys": [[0, 1], [0.5, "x"]]}]})", "anim/bad.json: /curves/0/keys/1/1: expected a number"},
      {R"({"curves": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})", "anim/bad.json: /curves/0/keys/1/0: key times must not go backwards"},
      {R"({"length": 0.2, "curves": [{"property": "alpha", "keys": [[0, 1], [0.3, 0]]}]})", "anim/bad.json: /curves/0/keys/1/0: time 0.3 lies past the clip's length 0.2"},
      {R"({"curves": [{"property": "position", "keys": [[0, 1]]}]})", "anim/bad.json: /curves/0/keys/0/1: expected [x, y]"},
      {R"({"curves": [{"property": "alpha", "interpolation": "bezier", "keys": [[0, 1]]}]})", "anim/bad.json: /curves/0/interpolation: unknown interpolation"},
      {R"({"events": [{"time": 0, "call": "Nowhere.Deactive"}]})", "anim/bad.json: /events/0/call: unknown component type \"Nowhere\""},
      {R"({"events": [{"time": -1, "call": "Deactive"}]})", "anim/bad.json: /events/0/time: a time must not be negative"},
      {R"({"events": [{"time": 0, "call": "Hit", "arg": [1]}]})", "anim/bad.json: /events/0/arg: an event argument is"},
      {R"({"loop": true, "curves": [{"property": "alpha", "keys": [[0, 1]]}]})", "anim/bad.json: /loop: a looping clip needs a length above 0"},
  };
  for (const auto& c : cases) {
    // A new list for each row, so front() is the first error of this file and not one left by an
    // earlier row.
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(c.json), "anim/bad.json", errors);
    EXPECT_FALSE(clip) << c.json;
    ASSERT_FALSE(errors.empty()) << c.json;
    // rfind with position 0 can match only at the start of the string, so this is a "starts with"
    // test. The rest of the message may change without breaking the row.
    EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
  }
}

TEST(AnimationClip, AFileThatIsNotJsonNamesTheFile) {
  testsupport::TempDir dir;
  // The text stops right after the colon, so the parser runs out of input before it finds a value.
  testsupport::WriteFile(dir.File("broken.json"), "{\"length\": ");
  std::vector<std::string> errors;
  // The first argument is where the file lies on disk, the second is the name used in messages.
  // The error must carry the second, not the temporary directory.
  EXPECT_FALSE(AnimationClip::ReadFile(dir.File("broken.json"), "anim/broken.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().rfind("anim/broken.json: not valid JSON", 0), 0u) << errors.front();
}

TEST(AnimatorController, BadFilesNameTheFileThePointerAndTheReason) {
  // Replaces clip loading from disk: one path succeeds with an empty clip, any other reports an
  // error under its own name and returns null.
  auto clips = [](const std::string& path, std::vector<std::string>& errors) -> std::shared_ptr<const AnimationClip> {
    if (path == "anim/ok.json") return std::make_shared<AnimationClip>();
    errors.push_back(path + ": /length: expected a number, found string");
    return nullptr;
  };
  struct Case {
    const char* json;
    const char* expected;
  };
  // "from" may be one name or a list, and a bad entry in a list is reported with its index, as in
  // /from/1 for "Z". A bool's starting value must be a real JSON bool: 1 is rejected, not
  // converted.
  const std::vector<Case> cases = {
      {R"({"triggers": []})", "anim/c.json: /: a controller needs \"states\""},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "anim/c.json: /defaultState: no state named \"B\""},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "anim/c.json: /states/1/name: a second state named \"A\""},
      {R"({"states": [{"name": "A", "clip": "../secret.json"}]})", "anim/c.json: /states/0/clip: clip path \"../secret.json\" must be relative"},
      {R"({"states": [{"name": "A", "clip": "anim/broken.json"}]})", "anim/c.json: /states/0/clip: clip \"anim/broken.json\" did not load"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "go"}]})", "anim/c.json: /transitions/0/trigger: \"go\" is not one of the controller's triggers"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": ["A", "Z"], "to": "A", "exitTime": 1}]})", "anim/c.json: /transitions/0/from/1: no state named \"Z\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})", "anim/c.json: /transitions/0: a transition needs a \"trigger\", a \"bool\" or an \"exitTime\""},
      {R"({"bools": {"on": 1}, "states": [{"name": "A"}]})", "anim/c.json: /bools/on: expected a bool"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(c.json), "anim/c.json", clips, errors);
    EXPECT_FALSE(controller) << c.json;
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
  }
  // The broken clip's own error comes along, so the log says what is wrong inside it.
  std::vector<std::string> errors;
  // The returned controller is ignored because only the collected errors matter here.
  engine::AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [{"name": "A", "clip": "anim/broken.json"}]})"),
                                       "anim/c.json", clips, errors);
  // The controller's own message comes first and the clip's second, although the loader has to
  // fail before the controller can report that the clip did not load.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "anim/broken.json: /length: expected a number, found string");
}

}  // namespace
