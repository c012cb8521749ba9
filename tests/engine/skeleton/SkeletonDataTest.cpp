/*
 * Checks skeleton data and poses directly, with no scene or component involved. Rig text is parsed
 * into shared, read-only data; a Skeleton is then built on that data and holds what changes, such
 * as its root transform, skin and slot attachments. Curves are tested on bare key lists, and the
 * file cache on a temporary folder. Reading errors come back in a list from the parser, while the
 * cache writes them to the log, so those tests look in different places.
 */
#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::CurveKind;
using engine::BoneKey;
using nlohmann::json;

// Times outside the keys hold the nearest value: 10 at t=0 and 30 at t=9. For Smooth at t=1.5 the
// fraction is 0.25, which eases to 3 x 0.0625 - 2 x 0.015625 = 0.15625, so the value is 10 + 20 x
// 0.15625 = 13.125. Stepped holds 10 until the next key's exact time.
TEST(SkeletonCurves, KeysSampleByTheCurveOfTheKeyBefore) {
  struct Case {
    CurveKind curve;
    float time;
    float expected;
  };
  // Keys: 10 at t=1, 30 at t=3; the first key's curve shapes the span.
  for (const Case& c : {Case{CurveKind::Linear, 2.0f, 20.0f}, Case{CurveKind::Linear, 1.5f, 15.0f},
                        Case{CurveKind::Stepped, 2.9f, 10.0f}, Case{CurveKind::Stepped, 3.0f, 30.0f},
                        Case{CurveKind::Smooth, 2.0f, 20.0f}, Case{CurveKind::Smooth, 1.5f, 13.125f},
                        Case{CurveKind::Linear, 0.0f, 10.0f}, Case{CurveKind::Linear, 9.0f, 30.0f}}) {
    // The last key's curve has no span after it to shape, so it stays Linear in every case. The
    // second values run from -1 to -3, a tenth of the first with the sign turned.
    std::vector<BoneKey> keys = {{1, 10, -1, c.curve}, {3, 30, -3, CurveKind::Linear}};
    engine::Vec2 v = engine::SampleKeys(keys, c.time);
    EXPECT_NEAR(v.x, c.expected, 1e-4) << "curve " << static_cast<int>(c.curve) << " at " << c.time;
    EXPECT_NEAR(v.y, -c.expected / 10, 1e-4) << "the second value follows the same curve";
  }
}

TEST(SkeletonCurves, SmoothEasesInAndOut) {
  EXPECT_LT(engine::ApplyCurve(CurveKind::Smooth, 0.1f), 0.1f);
  EXPECT_GT(engine::ApplyCurve(CurveKind::Smooth, 0.9f), 0.9f);
  EXPECT_FLOAT_EQ(engine::ApplyCurve(CurveKind::Smooth, 0.5f), 0.5f);
}

TEST(SkeletonData, ReadsBonesSlotsSkinsAndAnimations) {
  auto data = skeletontest::Rig();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bones.size(), 3u);
  // Parents are stored as indices into the bone list, so the hand's parent "arm" becomes 1.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->skins.front().name, "default") << "the default skin comes first";
  // "jump" states no duration in the rig; its last key is at 0.5 s. "wave" lists "mid" before
  // "start", so the order checked next comes from sorting.
  EXPECT_FLOAT_EQ(data->FindAnimation("jump")->duration, 0.5f) << "duration from the last key";
  const auto& events = data->FindAnimation("wave")->events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "start") << "events sorted by time";
  EXPECT_EQ(events[0].intValue, 7);
  EXPECT_FLOAT_EQ(data->slots[1].color.a, 128.0f / 255.0f);
}

TEST(SkeletonData, ErrorsNameTheFilePointerAndReason) {
  struct Case {
    // In a merge patch objects are merged key by key, but a list replaces the old one whole, and
    // null removes a key. So the patch with a null image tests a missing image, and the ones with
    // bones drop the rig's own bones.
    const char* patch;  // a JSON merge patch over the rig
    const char* expected;
  };
  const Case cases[] = {
      {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}]})",
       "skeletons/rig.json: /bones/1/parent: unknown bone \"torso\""},
      {R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})", "/bones/1: a second bone named"},
      {R"({"slots": [{"name": "s", "bone": "nope"}]})", "/slots/0/bone: unknown bone \"nope\""},
      {R"({"skins": {"default": {"ghost": {}}}})", "/skins/default/ghost: unknown slot"},
      {R"({"skins": {"default": {"body": {"body": {"image": null}}}}})",
       "/skins/default/body/body/image: expected a non-empty string"},
      {R"({"skins": {"default": {"body": {"body": {"image": "../secret.png", "width": 1, "height": 1}}}}})",
       "/skins/default/body/body: the image must be a path inside the assets folder"},
      {R"({"animations": {"wave": {"bones": {"leg": {}}}}})", "/animations/wave/bones/leg: unknown bone"},
      {R"({"animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
       "/animations/wave/bones/arm/rotate/0/curve: expected \"linear\""},
      {R"({"animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
       "/animations/wave/bones/arm/rotate/1/time: keys must be in time order"},
      {R"({"animations": {"wave": {"bones": {"arm": {"spin": []}}}}})", "/animations/wave/bones/arm/spin: unknown key"},
      {R"({"animations": {"wave": {"events": [{"time": 0.2}]}}})", "/animations/wave/events/0/name"},
      {R"({"skeleton": {"pixelsPerUnit": 0}})", "/skeleton: pixelsPerUnit must be positive"},
      {R"({"bones": []})", "/bones: expected a non-empty list of bones"},
  };
  for (const Case& c : cases) {
    // Parsed afresh for each case, since merge_patch changes the document in place and one case's
    // damage would reach the next.
    json doc = json::parse(skeletontest::kRigJson);
    doc.merge_patch(json::parse(c.patch));
    std::vector<std::string> errors;
    auto data = engine::ParseSkeletonData(doc, "skeletons/rig.json", errors);
    EXPECT_FALSE(data) << c.patch;
    ASSERT_FALSE(errors.empty()) << c.patch;
    // Only the first error is compared. A patch can break later sections as well: replacing the
    // bones also leaves the "hand" slot without its bone.
    EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
    // Searching backwards from position 0 can match only at the start, so this asks that the
    // message begins with the file name and a pointer.
    EXPECT_EQ(errors.front().rfind("skeletons/rig.json: /", 0), 0u) << errors.front();
  }
}

TEST(SkeletonData, TheCacheReadsAFileOnceAndReportsABrokenOneOnce) {
  engine::SkeletonDataCache::Clear();
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("skeletons/rig.json"), skeletontest::kRigJson);
  testsupport::WriteFile(dir.File("skeletons/broken.json"), R"({"bones": [{"name": 3}]})");
  storagetest::TraceCapture trace;

  auto a = engine::SkeletonDataCache::Load(dir.path(), "skeletons/rig.json");
  // The file is spoilt between the two loads. Reading it again would fail, so an equal pointer
  // shows that the data came from memory.
  testsupport::WriteFile(dir.File("skeletons/rig.json"), "not json any more");
  auto b = engine::SkeletonDataCache::Load(dir.path(), "skeletons/rig.json");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b) << "the second load is the cached data";

  EXPECT_FALSE(engine::SkeletonDataCache::Load(dir.path(), "skeletons/broken.json"));
  EXPECT_FALSE(engine::SkeletonDataCache::Load(dir.path(), "skeletons/broken.json"));
  EXPECT_FALSE(engine::SkeletonDataCache::Load(dir.path(), "skeletons/missing.json"));
  auto errors = trace.Errors();
  // Three failed loads but two errors: the second try at the broken file is answered from the
  // cache, failure included, without another report.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("skeletons/broken.json: /bones/0/name"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("skeletons/missing.json"), std::string::npos) << errors[1];
  engine::SkeletonDataCache::Clear();
}

TEST(SkeletonPose, WorldTransformsFollowTheParentChain) {
  engine::Skeleton sk(skeletontest::Rig());
  // The object: at (3, 4), turned a quarter, twice the size.
  sk.rootTransform = engine::Affine2::Trs({3, 4}, 90, {2, 2});
  sk.UpdateWorldTransform();
  auto near = [](engine::Vec2 a, engine::Vec2 b) { return engine::Vec2::Distance(a, b) < 1e-4f; };
  // In skeleton units: arm at (1, 0) pointing up, hand 0.5 along it at (1, 0.5), its tip 2 x 0.1
  // further. The object doubles these and turns them a quarter.
  EXPECT_TRUE(near(sk.BoneWorldPosition(1), {3, 6}));
  EXPECT_TRUE(near(sk.BoneWorldPosition(2), {2, 6}));
  // The tip is at (1, 0.7) in skeleton units: doubled to (2, 1.4), turned to (-1.4, 2), then moved
  // by (3, 4) to (1.6, 6).
  EXPECT_TRUE(near(sk.BoneTipWorldPosition(2), {1.6f, 6}));
  // The arm's quarter turn and the object's add up to a half turn, which may be given as 180 or
  // -180, hence the absolute value.
  EXPECT_NEAR(std::fabs(sk.BoneWorld(2).RotationDegrees()), 180, 1e-3);
  // 2 for the hand times 2 for the object, divided by 100 pixels per unit, is 0.04.
  EXPECT_NEAR(sk.BoneWorld(2).Scale().x, 0.04f, 1e-5) << "bone scale times object scale over pixels per unit";
}

TEST(SkeletonPose, SkinsFallBackToTheDefaultAndRefuseUnknownNames) {
  engine::Skeleton sk(skeletontest::Rig());
  EXPECT_EQ(sk.SlotAttachment(0)->image, "art/body.png");
  ASSERT_TRUE(sk.SetSkin("red"));
  EXPECT_EQ(sk.SlotAttachment(0)->image, "art/red_body.png");
  EXPECT_EQ(sk.SlotAttachment(1)->image, "art/body.png") << "the red skin has no hand: the default's shows";
  // A refused skin leaves the current one in place, so a caller may try a name without saving the
  // old skin first.
  EXPECT_FALSE(sk.SetSkin("blue"));
  EXPECT_EQ(sk.skinName(), "red");
  sk.SetSlotAttachment(1, "");
  EXPECT_EQ(sk.SlotAttachment(1), nullptr);
}

}  // namespace
