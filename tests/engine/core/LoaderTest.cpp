/*
 * Feeds the scene loader files with one mistake each and checks the first error, then loads a
 * valid scene and fires an event described in its data. The mistakes live in a table, and each row
 * becomes a test of its own that goes through the fixture's LoadScene. For every row the message
 * must start with the file name and contain the expected piece, and no scene may become active.
 */
#include "tests/engine/core/CoreFixtures.h"

using coretest::EngineTest;
using coretest::Probe;

namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// characters that are valid there.
struct BadFile {
  const char* name;
  const char* json;
  const char* expected;  // a piece of the first error: file, pointer and what is wrong
};

// Joins the engine fixture with the table, so each row starts with a new engine, an empty journal
// and its own folder.
class LoaderErrors : public EngineTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoaderErrors, FailWithFilePointerAndReason) {
  const BadFile& c = GetParam();
  auto r = LoadScene(c.json, "scenes/Bad.json");
  ASSERT_FALSE(r.ok());
  // The expected piece may stand anywhere in the message, which lets a row give just the part it
  // cares about. Only the first error is looked at.
  EXPECT_NE(r.errors.front().find(c.expected), std::string::npos) << r.errors.front();
  EXPECT_EQ(r.errors.front().rfind("scenes/Bad.json: ", 0), 0u) << r.errors.front();
  // No scene was loaded before, so null shows that the failed load left nothing half built behind.
  EXPECT_EQ(engine.activeScene(), nullptr) << "a file with errors builds nothing";
}

// Pointers count from 0: /objects/0/components/0/count is the field count of the first component
// of the first object. References are paths from the top of the scene, so A/Missing fails because
// A has no such child, and B is ambiguous when two top-level objects share that name. The limits
// differ by field: a radius of 0 is accepted by the wording of its rule, pixelsPerUnit of 0 is
// not.
const BadFile kBadFiles[] = {
    {"UnknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type: unknown component type \"Nope\""},
    {"UnknownField", R"({"objects": [{"components": [{"type": "Probe", "colour": 1}]}]})",
     "/objects/0/components/0/colour: unknown field \"colour\" of Probe"},
    {"WrongKind", R"({"objects": [{"components": [{"type": "Probe", "count": "three"}]}]})",
     "/objects/0/components/0/count: expected int, found string"},
    {"FloatForInt", R"({"objects": [{"components": [{"type": "Probe", "count": 1.5}]}]})",
     "/objects/0/components/0/count: expected int, found float"},
    {"DanglingRef", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "A/Missing"}]}]})",
     "/objects/0/components/0/other: dangling reference \"A/Missing\""},
    {"RefWithoutComponent", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
     "/objects/0/components/0/peer: reference \"B\" has no Probe component"},
    {"AmbiguousRef", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "B"}]}, {"name": "B"}, {"name": "B"}]})",
     "ambiguous"},
    {"UnknownMethod", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onFire": [{"target": "A", "call": "Probe.Jump"}]}]}]})",
     "/objects/0/components/0/onFire/0/call: unknown method \"Jump\" of Probe"},
    {"WrongArgKind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onFire": [{"target": "A", "call": "Probe.Add", "args": [true]}]}]}]})",
     "/objects/0/components/0/onFire/0/args/0: expected int, found bool"},
    {"WrongArgCount", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onFire": [{"target": "A", "call": "Probe.Add"}]}]}]})",
     "Probe.Add takes 1 argument(s)"},
    {"UnknownObjectKey", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae: unknown key \"nmae\""},
    {"UnknownLayer", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer: unknown layer \"Lava\""},
    {"NotJson", R"({"objects": [)", "not valid JSON"},
    {"EscapingAsset", R"({"objects": [{"components": [{"type": "AssetHolder", "path": "../../etc/passwd"}]}]})",
     "must be relative and stay inside the assets folder"},
    {"NegativeRadius", R"({"objects": [{"components": [{"type": "CircleCollider2D", "radius": -1}]}]})",
     "/objects/0/components/0/radius: must be 0 or more, found -1"},
    {"ZeroPixelsPerUnit", R"({"objects": [{"components": [{"type": "SpriteRenderer", "pixelsPerUnit": 0}]}]})",
     "/objects/0/components/0/pixelsPerUnit: must be more than 0, found 0"},
    {"NegativePixelsPerUnit", R"({"objects": [{"components": [{"type": "ErasableSprite", "pixelsPerUnit": -1}]}]})",
     "/objects/0/components/0/pixelsPerUnit: must be more than 0, found -1"},
};

// Names each test after its row instead of its index, so a failure points straight at the kind of
// mistake.
INSTANTIATE_TEST_SUITE_P(Scenes, LoaderErrors, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

// One Fire runs five handlers from the file: two method calls on B with arguments, one field set,
// and two that switch objects on or off. B is switched off last, after its fields have been
// changed.
TEST_F(EngineTest, SceneEventsCallMethodsSetFieldsAndToggleObjects) {
  auto r = LoadScene(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a", "onFire": [
        {"target": "B", "call": "Probe.Add", "args": [2]},
        {"target": "B", "call": "Probe.SetLabel", "args": ["renamed"]},
        {"target": "B", "set": "Probe.speed", "value": 4},
        {"target": "C", "call": "GameObject.SetActive", "args": [true]},
        {"target": "B", "call": "GameObject.SetActive", "args": [false]}]}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}]},
    {"name": "C", "active": false}]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  auto* a = engine.activeScene()->Find("A")->GetComponent<Probe>();
  auto* b = engine.activeScene()->Find("B")->GetComponent<Probe>();
  int fromCode = 0;
  // The listener holds a reference to the local counter, so the event must not fire after this
  // test's body has ended.
  a->onFire.AddListener([&] { ++fromCode; });
  a->Fire();
  // count starts at 0 and Add gets 2 from the file.
  EXPECT_EQ(b->count, 2);
  EXPECT_EQ(b->label, "renamed");
  // The file has the integer 4, which a float field accepts; the reverse, 1.5 for an int, is
  // refused in the table above.
  EXPECT_FLOAT_EQ(b->speed, 4);
  EXPECT_TRUE(engine.activeScene()->Find("C")->activeSelf());
  EXPECT_FALSE(engine.activeScene()->Find("B")->activeSelf());
  EXPECT_EQ(fromCode, 1) << "code listeners run after the data handlers";

  // A handler whose target was destroyed is skipped, the rest still run.
  engine.Destroy(engine.activeScene()->Find("B"));
  // Destroy only marks B, so this frame is needed to make it really go. From here on b points at
  // nothing and must not be used.
  Frames(1);
  a->Fire();
  EXPECT_TRUE(engine.activeScene()->Find("C")->activeSelf());
  // The count rising from 1 to 2 shows that the second Fire got past the handlers aimed at B.
  EXPECT_EQ(fromCode, 2);
}

}  // namespace
