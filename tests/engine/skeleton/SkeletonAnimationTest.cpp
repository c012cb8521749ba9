/*
 * Drives a skeleton component inside a small running scene and checks the bone positions,
 * animation time, events and geometry that come out. A test builds its scene as JSON text, loads
 * it through the engine fixture, steps time with Frames and then reads the component. The fixture
 * writes the shared rig to the test folder before any scene names it, and clears the data cache
 * before and after, since cached data outlives a single test. The steps are 1/60 s long, so the
 * frame counts below stand for exact times.
 */
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/engine/core/CoreFixtures.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"
#include "tests/engine/storage/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::SkeletonAnimation;
using engine::Vec2;
using engine::Vec3;

// Reads a bone in its own Update, to show that the order of components does not matter.
class BoneReader : public engine::Component {
  FILCH_COMPONENT(BoneReader, engine::Component)
 public:
  // Filled from the scene file: the JSON gives the name of an object, here "Thief", and the
  // reflected field below turns it into this handle.
  engine::Handle<SkeletonAnimation> skeleton;
  Vec3 seen;
  void Update() override { seen = skeleton->GetBonePosition("arm"); }
};
void BoneReader::Reflect(engine::TypeBuilder<BoneReader>& t) { t.Field("skeleton", &BoneReader::skeleton); }
FILCH_REGISTER(BoneReader)

class SkeletonAnimationTest : public coretest::EngineTest {
 protected:
  void SetUp() override {
    // The base sets up the engine first. The warn-once memory is reset because one test counts
    // messages, and a name already reported earlier would not be logged again.
    EngineTest::SetUp();
    engine::SkeletonDataCache::Clear();
    engine::Log::ResetWarnOnce();
    testsupport::WriteFile(dir.File("skeletons/rig.json"), skeletontest::kRigJson);
  }
  void TearDown() override { engine::SkeletonDataCache::Clear(); }

  // Pastes both arguments into the scene text as they are. componentFields follows a comma, so it
  // must be a field list without a trailing one; extra comes before the Thief in the object list,
  // so a non-empty one must end with a comma. A failed load records a failure and gives null,
  // which callers must check before use.
  SkeletonAnimation* Load(const std::string& componentFields, const std::string& extra = "") {
    auto r = LoadScene(R"({"objects": [)" + extra + R"({"name": "Thief", "position": [3, 4, 5], "rotation": 90,
        "scale": [2, 2, 1], "components": [{"type": "SkeletonAnimation", )" + componentFields +
                       R"(}, {"type": "SkeletonRenderer"}]}]})");
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
    if (!r.ok()) return nullptr;
    return engine.activeScene()->Find("Thief")->GetComponent<SkeletonAnimation>();
  }
  static bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }
};

// By hand: the arm sits at (1, 0) and points up, so the hand is at (1, 0.5). Scale 2 makes that
// (2, 1), a quarter turn (-1, 2), and the object's (3, 4) gives (2, 6), with z taken from the
// object. No frame runs between the move and the second read, so the position must follow the
// transform directly.
TEST_F(SkeletonAnimationTest, BonePositionsAreInWorldSpaceThroughTheObject) {
  auto* s = Load(R"("skeletonData": "skeletons/rig.json")");
  ASSERT_TRUE(s && s->valid());
  EXPECT_TRUE(Near(s->GetBonePosition("hand"), {2, 6, 5}));
  s->transform().localPosition = {0, 0, 0};
  EXPECT_TRUE(Near(s->GetBonePosition("hand"), {-1, 2, 0})) << "a moved object moves its bones at once";
}

TEST_F(SkeletonAnimationTest, TheInitialAnimationPlaysInGameTimeAndScaled) {
  auto* s = Load(R"("skeletonData": "skeletons/rig.json", "animationName": "jump", "loop": false, "timeScale": 0.5)");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->CurrentAnimationName(0), "jump");
  engine.SetTimeScale(0);
  Frames(10);
  EXPECT_FLOAT_EQ(s->state()->Current(0)->trackTime, 0) << "paused game time pauses the skeleton";
  engine.SetTimeScale(1);
  // 30 frames are 0.5 s of game time, halved by the component's own timeScale of 0.5 to 0.25 s.
  // The two scales multiply, which is why the zero above stops the track completely.
  Frames(30);
  EXPECT_NEAR(s->state()->Current(0)->trackTime, 0.25f, 1e-4) << "30 frames at half speed";
}

TEST_F(SkeletonAnimationTest, OtherComponentsSeeThisFramesPoseWhateverTheirOrder) {
  auto* s = Load(R"("skeletonData": "skeletons/rig.json", "animationName": "jump", "loop": false)",
                 R"({"name": "Reader", "components": [{"type": "BoneReader", "skeleton": "Thief"}]},)");
  ASSERT_TRUE(s);
  auto* reader = engine.activeScene()->Find("Reader")->GetComponent<BoneReader>();
  // 13 frames are about 0.217 s. By then the jump has raised the root by about 0.43 units, which
  // the object's quarter turn and doubling make a shift of about 0.87 to the left, so the arm has
  // left its setup position (3, 6, 5).
  Frames(13);  // past the 0.2 s fade from the setup pose
  // The reader comes first in the scene, yet reads the pose of the frame it runs in.
  EXPECT_TRUE(Near(reader->seen, s->GetBonePosition("arm")));
  EXPECT_FALSE(Near(reader->seen, {3, 6, 5})) << "the jump has moved the arm";
}

TEST_F(SkeletonAnimationTest, UnknownNamesAreLoggedOnceAndIgnored) {
  storagetest::TraceCapture trace;
  auto* s = Load(R"("skeletonData": "skeletons/rig.json", "animationName": "wave")");
  ASSERT_TRUE(s);
  // Three rounds, so that a message written on every call would be counted three times below. The
  // refused calls must also leave the playing animation and the skin as they were.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(s->SetAnimation(0, "dance", true));
    EXPECT_TRUE(Near(s->GetBonePosition("tail"), {3, 4, 5})) << "an unknown bone answers the object's position";
    s->SetSkin("gold");
  }
  EXPECT_EQ(s->CurrentAnimationName(0), "wave");
  EXPECT_EQ(s->SkinName(), "default");
  int dance = 0, tail = 0, gold = 0;
  for (auto& line : trace.Lines("log")) {
    std::string msg = line["msg"];
    // The comparison adds 1 for a line that mentions the name and 0 otherwise, so the sums are
    // line counts.
    dance += msg.find("animation \"dance\"") != std::string::npos;
    tail += msg.find("bone \"tail\"") != std::string::npos;
    gold += msg.find("skin \"gold\"") != std::string::npos;
  }
  EXPECT_EQ(dance, 1);
  EXPECT_EQ(tail, 1);
  EXPECT_EQ(gold, 1);
}

TEST_F(SkeletonAnimationTest, ABrokenFileIsReportedAndTheComponentDoesNothing) {
  // Bone 1 names a parent that is not in the list, so the whole file is refused, not just that
  // bone.
  testsupport::WriteFile(dir.File("skeletons/bad.json"), R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}]})");
  storagetest::TraceCapture trace;
  auto* s = Load(R"("skeletonData": "skeletons/bad.json", "animationName": "wave")");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->valid());
  EXPECT_FALSE(s->SetAnimation(0, "wave", true));
  EXPECT_EQ(s->CurrentAnimationName(0), "");
  EXPECT_TRUE(Near(s->GetBonePosition("a"), {3, 4, 5}));
  // Frames run on the invalid component to show that updating it adds no further error: the single
  // one expected below comes from the load, despite the calls made since.
  Frames(3);
  auto errors = trace.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("skeletons/bad.json: /bones/1/parent: unknown bone \"b\""), std::string::npos);
}

TEST_F(SkeletonAnimationTest, KeyedEventsRunTheirSceneEventsAndListeners) {
  auto* s = Load(R"("skeletonData": "skeletons/rig.json", "animationName": "wave",
      "events": [{"name": "mid", "action": [{"target": "Probe", "call": "Probe.Bump"}]}])",
                 R"({"name": "Probe", "components": [{"type": "Probe"}]},)");
  ASSERT_TRUE(s);
  std::vector<std::string> names;
  s->AddEventListener([&](const engine::AnimationStateEvent& ev) {
    // Listeners also hear state changes that carry no keyed event. For those the pointer is null,
    // so it is tested before the name is read.
    if (ev.event) names.push_back(ev.event->name);
  });
  Frames(153);  // a little over 2.5 s: "mid" at 0.5, 1.5 and 2.5
  auto* probe = engine.activeScene()->Find("Probe")->GetComponent<coretest::Probe>();
  // Only "mid" is bound to an action in the scene, so the probe counts 3 although the listener
  // also hears "start".
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(s->lastEventName, "mid");
  EXPECT_EQ(std::count(names.begin(), names.end(), "start"), 3) << "at 0, 1 and 2: events fire as time advances";
}

TEST_F(SkeletonAnimationTest, AnInactiveSkeletonStandsStill) {
  auto* s = Load(R"("skeletonData": "skeletons/rig.json", "animationName": "wave")");
  ASSERT_TRUE(s);
  Frames(6);
  // The time is taken after 6 frames so that it is not zero: a skeleton restarted on reactivation
  // would then fail the comparison too.
  float before = s->state()->Current(0)->trackTime;
  s->gameObject()->SetActive(false);
  Frames(30);
  s->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(s->state()->Current(0)->trackTime, before);
}

TEST_F(SkeletonAnimationTest, ALevelTemplateClonesIntoSkeletonsOfTheirOwn) {
  testsupport::WriteFile(dir.File("prefabs/Guard.json"), R"({"objects": [{"name": "Guard", "components": [
      {"type": "SkeletonAnimation", "skeletonData": "skeletons/rig.json", "animationName": "wave", "initialSkin": "red"}]}]})");
  engine::GameObject* t = engine.LoadTemplate("prefabs/Guard.json");
  ASSERT_TRUE(t);
  auto* a = engine.Instantiate(t)->GetComponent<SkeletonAnimation>();
  // The first copy runs half a second before the second exists. With state shared between the
  // copies the two track times would be equal.
  Frames(30);
  auto* b = engine.Instantiate(t)->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(a->valid() && b->valid());
  EXPECT_EQ(b->SkinName(), "red");
  EXPECT_EQ(b->CurrentAnimationName(0), "wave");
  EXPECT_LT(b->state()->Current(0)->trackTime, a->state()->Current(0)->trackTime) << "each copy keeps its own time";
}

TEST_F(SkeletonAnimationTest, GeometryIsOneQuadPerVisibleSlotBatchedByTexture) {
  auto* s = Load(R"("skeletonData": "skeletons/rig.json")");
  ASSERT_TRUE(s);
  s->transform().localPosition = {0, 0, 0};
  s->transform().localRotation = 0;
  s->transform().localScale = {1, 1, 1};
  // No frame runs after the transform changes, so the pose is brought up to date by hand before
  // the geometry is read from it.
  s->EnsurePose();
  // 100 pixels per world unit, y down from 500.
  engine::WorldToPixels toPixels = [](Vec2 w) { return Vec2{w.x * 100, 500 - w.y * 100}; };
  std::vector<engine::SkeletonBatch> batches;
  engine::BuildSkeletonGeometry(*s->skeleton(), toPixels, batches);
  ASSERT_EQ(batches.size(), 1u) << "body and hand share a texture";
  ASSERT_EQ(batches[0].vertices.size(), 8u);
  EXPECT_EQ(batches[0].indices.size(), 12u);
  const auto& v = batches[0].vertices;
  // The body: pivot at its bottom left, on the root.
  EXPECT_EQ(v[0].position, (Vec2{0, 500}));
  EXPECT_EQ(v[2].position, (Vec2{100, 450}));
  EXPECT_EQ(v[2].uv, (Vec2{1, 0}));
  // The hand: 20 px centred on (100, 50), its bone turned a quarter and doubled along its x.
  EXPECT_NEAR(v[4].position.x, 110, 1e-3);
  EXPECT_NEAR(v[4].position.y, 500 - 30, 1e-3);
  EXPECT_NEAR(v[4].color.a, 128.0f / 255.0f, 1e-4) << "the slot's colour";

  s->SetSkin("red");
  s->gameObject()->GetComponent<engine::SkeletonRenderer>()->color = {1, 1, 1, 0.5f};
  batches.clear();
  s->skeleton()->color = {1, 1, 1, 0.5f};
  engine::BuildSkeletonGeometry(*s->skeleton(), toPixels, batches);
  // The red skin replaces the body's image but has no hand, so the hand keeps the default one. Two
  // textures now need two batches, with the body first as in the slot order.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].texture, "art/red_body.png");
  EXPECT_FLOAT_EQ(batches[0].vertices[0].color.a, 0.5f);
}

}  // namespace
