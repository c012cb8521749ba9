/*
 * Writes prefab files and scenes that include them, then checks the objects that come out or the
 * error that stops the load. The valid cases cover names, overrides and references: a path inside
 * a prefab resolves within its own instance, while a path in an override resolves in the file that
 * wrote it. The failing cases are rows of a table, each with its own prefab files, and expect the
 * error to name the file that holds the mistake. Prefab files must be written before the scene is
 * loaded, since loading is what reads them.
 */
#include "tests/engine/core/CoreFixtures.h"

#include <map>

using coretest::EngineTest;
using coretest::Probe;

namespace {

// A panel-like prefab: its root points at its own child, whatever the instance is called.
const char* kPanel = R"({"objects": [{"name": "Panel", "components": [{"type": "Probe", "label": "panel", "other": "Panel/Frame/Title"}],
  "children": [{"name": "Frame", "children": [
    {"name": "Title", "components": [{"type": "Probe", "label": "title", "count": 1}]},
    {"name": "Ok", "components": [{"type": "Probe", "onFire": [{"target": "Panel", "call": "Probe.Bump"}]}]}]}]}]})";

// Adds short ways to write a prefab file and to reach objects by their full path from the top of
// the scene.
class PrefabTest : public EngineTest {
 protected:
  void Prefab(const std::string& path, const std::string& json) { testsupport::WriteFile(dir.File(path), json); }
  engine::GameObject* At(const std::string& path) { return engine.FindByPath(path); }
  // Gives null both when the object is missing and when it has no Probe, so a test that goes on to
  // use the result checks it first or relies on an earlier check of the same instance.
  Probe* ProbeAt(const std::string& path) {
    engine::GameObject* g = At(path);
    return g ? g->GetComponent<Probe>() : nullptr;
  }
};

// Places the same prefab twice under Canvas, once renamed and overridden, once as it is, so
// anything the two instances shared would show.
TEST_F(PrefabTest, InstancesTakeTheirOwnNamesPlacesAndOverrides) {
  Prefab("prefabs/Panel.json", kPanel);
  // Override keys are paths below the prefab's root, without the root's name: the empty key is the
  // root itself and Frame/Title is its grandchild. Children listed at the instance are added to
  // those of the prefab.
  auto r = LoadScene(R"({"objects": [
    {"name": "Canvas", "children": [
      {"prefab": "prefabs/Panel.json", "name": "Quit", "active": false, "position": [1, 2, 0],
       "overrides": {"": {"components": {"Probe": {"count": 7}}},
                     "Frame/Title": {"position": [0, 3, 0], "components": {"Probe": {"label": "Leave?", "peer": "Outer"}}}},
       "children": [{"name": "Extra"}]},
      {"prefab": "prefabs/Panel.json"}]},
    {"name": "Outer", "components": [{"type": "Probe", "label": "outer", "other": "Canvas/Quit/Frame/Ok"}]}]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();

  Probe* quit = ProbeAt("Canvas/Quit");
  ASSERT_NE(quit, nullptr);
  // Lookup by full path still finds the instance although it is inactive.
  EXPECT_FALSE(At("Canvas/Quit")->activeSelf());
  EXPECT_FLOAT_EQ(At("Canvas/Quit")->transform().localPosition.y, 2);
  EXPECT_EQ(quit->count, 7);
  EXPECT_EQ(quit->label, "panel") << "fields not overridden keep the prefab's values";
  // The prefab says Panel/Frame/Title while this instance is called Quit, so the first part of the
  // path stands for the root under whatever name it has.
  EXPECT_EQ(quit->other.Get(), At("Canvas/Quit/Frame/Title")) << "a prefab's reference stays inside its instance";
  EXPECT_NE(At("Canvas/Quit/Extra"), nullptr);

  Probe* title = ProbeAt("Canvas/Quit/Frame/Title");
  EXPECT_EQ(title->label, "Leave?");
  // The override of Title sets label and peer but not count, so the prefab's 1 remains.
  EXPECT_EQ(title->count, 1);
  EXPECT_FLOAT_EQ(At("Canvas/Quit/Frame/Title")->transform().localPosition.y, 3);
  EXPECT_EQ(title->peer.Get(), ProbeAt("Outer")) << "an override's reference resolves in the including file";
  EXPECT_EQ(ProbeAt("Outer")->other.Get(), At("Canvas/Quit/Frame/Ok")) << "the including file reaches into the instance";

  // The second instance is a copy of the file, untouched by the first one's overrides.
  Probe* plain = ProbeAt("Canvas/Panel");
  // With no name at the instance, the root keeps the one from the prefab file, Panel.
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(At("Canvas/Panel")->activeSelf());
  EXPECT_EQ(plain->count, 0);
  EXPECT_EQ(ProbeAt("Canvas/Panel/Frame/Title")->label, "title");
  EXPECT_EQ(plain->other.Get(), At("Canvas/Panel/Frame/Title"));

  // The handler in the prefab targets Panel and calls Bump, so quit goes from the overridden 7 to
  // 8. Ok sits below an inactive root, which does not keep its event from firing.
  ProbeAt("Canvas/Quit/Frame/Ok")->Fire();
  EXPECT_EQ(quit->count, 8) << "a scene event inside the prefab targets its own instance";
  EXPECT_EQ(plain->count, 0);
}

// The scene includes Menu, which includes Panel, with overrides at both levels aimed at the same
// Title.
TEST_F(PrefabTest, PrefabsNestAndLoadAsTemplates) {
  Prefab("prefabs/Panel.json", kPanel);
  Prefab("prefabs/Menu.json", R"({"objects": [{"name": "Menu", "children": [
    {"prefab": "prefabs/Panel.json", "name": "Inner", "overrides": {"Frame/Title": {"components": {"Probe": {"count": 5}}}}}]}]})");
  // The outer path uses the names Menu gives: the panel is called Inner there, not Panel. Title is
  // still the right last part, because the new name only comes from this override.
  auto r = LoadScene(R"({"objects": [{"prefab": "prefabs/Menu.json",
    "overrides": {"Inner/Frame/Title": {"name": "Heading"}}}]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  // Both overrides hold together: count 5 comes from Menu and the name Heading from the scene.
  EXPECT_EQ(ProbeAt("Menu/Inner/Frame/Heading")->count, 5) << "the outer file overrides what the inner one set";
  // The prefab's reference still names Title, yet it reaches the renamed object, so renaming a
  // target from outside does not break links inside the prefab.
  EXPECT_EQ(ProbeAt("Menu/Inner")->other.Get(), At("Menu/Inner/Frame/Heading"));

  // Loads the file itself and not the instance in the scene, so the root is Menu's own and its
  // single child is the nested panel.
  engine::GameObject* t = engine.LoadTemplate("prefabs/Menu.json");
  ASSERT_NE(t, nullptr);
  // Stops the test before the index below could run past an empty list.
  ASSERT_EQ(t->transform().children().size(), 1u);
  EXPECT_EQ(t->transform().children()[0]->name, "Inner");
}

// One failing case: the prefab files to write, as path and text, the scene that includes them, and
// the piece of the error to look for. An empty map means the scene alone is at fault.
struct BadPrefab {
  const char* name;
  std::map<std::string, std::string> prefabs;
  const char* scene;
  const char* expected;  // file, pointer and what is wrong
};

class PrefabErrors : public PrefabTest, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(PrefabErrors, NameTheFileThePointerAndTheReason) {
  const BadPrefab& c = GetParam();
  // All files must be in place before LoadScene, which follows the includes from one file to the
  // next.
  for (const auto& [path, json] : c.prefabs) Prefab(path, json);
  auto r = LoadScene(c.scene, "scenes/Main.json");
  ASSERT_FALSE(r.ok());
  // The rows carry the file name within the expected text, since the mistake may be in the scene
  // or in a prefab, and the message has to name the right one.
  EXPECT_NE(r.errors.front().find(c.expected), std::string::npos) << r.errors.front();
  EXPECT_EQ(engine.activeScene(), nullptr) << "a file with errors builds nothing";
}

// Shared by the override cases: a root A with a Probe and a child B without one. It must stay
// above the table, which copies this string while globals are being set up in the order they are
// written.
const std::string kOne = R"({"objects": [{"name": "A", "components": [{"type": "Probe"}], "children": [{"name": "B"}]}]})";

// Mistakes inside a prefab are reported with the prefab's own file and pointer, mistakes in an
// override with the scene's. Override keys become one part of a JSON pointer: the slash in B/C is
// written ~1, giving /overrides/B~1C, and the empty key leaves two slashes in a row. For includes
// that loop, the message lists the chain from the scene to the file that comes up again.
const BadPrefab kBadPrefabs[] = {
    {"Missing", {}, R"({"objects": [{"prefab": "prefabs/None.json"}]})",
     "scenes/Main.json: /objects/0/prefab: prefab file \"prefabs/None.json\" not found"},
    {"NotAPath", {}, R"({"objects": [{"prefab": 3}]})", "scenes/Main.json: /objects/0/prefab: expected a prefab file path"},
    {"Escaping", {}, R"({"objects": [{"prefab": "../secret.json"}]})",
     "scenes/Main.json: /objects/0/prefab: prefab path \"../secret.json\" must be relative"},
    {"IncludesItself", {{"prefabs/A.json", R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/A.json"}]}]})"}},
     R"({"objects": [{"prefab": "prefabs/A.json"}]})",
     "prefabs/A.json: /objects/0/children/0/prefab: prefab includes itself: scenes/Main.json -> prefabs/A.json -> "
     "prefabs/A.json"},
    {"IncludesItselfThroughAnother",
     {{"prefabs/A.json", R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/B.json"}]}]})"},
      {"prefabs/B.json", R"({"objects": [{"name": "B", "children": [{"prefab": "prefabs/A.json"}]}]})"}},
     R"({"objects": [{"prefab": "prefabs/A.json"}]})",
     "prefabs/B.json: /objects/0/children/0/prefab: prefab includes itself: scenes/Main.json -> prefabs/A.json -> "
     "prefabs/B.json -> prefabs/A.json"},
    {"ErrorInsidePrefab", {{"prefabs/A.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})"}},
     R"({"objects": [{"prefab": "prefabs/A.json"}]})",
     "prefabs/A.json: /objects/0/components/0/colour: unknown field \"colour\" of Probe"},
    {"PrefabReachesOutside",
     {{"prefabs/A.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Outer"}]}]})"}},
     R"({"objects": [{"prefab": "prefabs/A.json"}, {"name": "Outer"}]})",
     "prefabs/A.json: /objects/0/components/0/other: dangling reference \"Outer\""},
    {"PrefabNotJson", {{"prefabs/A.json", R"({"objects": [)"}}, R"({"objects": [{"prefab": "prefabs/A.json"}]})",
     "prefabs/A.json: not valid JSON"},
    {"PrefabOfTwoObjects", {{"prefabs/A.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})"}},
     R"({"objects": [{"prefab": "prefabs/A.json"}]})",
     "prefabs/A.json: /objects: a prefab holds exactly one top-level object, found 2"},
    {"OverrideOfNoObject", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "overrides": {"B/C": {"active": false}}}]})",
     "scenes/Main.json: /objects/0/overrides/B~1C: no object \"B/C\" in the prefab: no object \"C\" at that level"},
    {"OverrideOfNoComponent", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "overrides": {"B": {"components": {"Probe": {"count": 1}}}}}]})",
     "scenes/Main.json: /objects/0/overrides/B/components/Probe: the prefab's object \"B\" has no Probe component"},
    {"OverrideOfUnknownField", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "overrides": {"": {"components": {"Probe": {"colour": 1}}}}}]})",
     "scenes/Main.json: /objects/0/overrides//components/Probe/colour: unknown field \"colour\" of Probe"},
    {"OverrideOfWrongKind", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "overrides": {"": {"components": {"Probe": {"count": "three"}}}}}]})",
     "scenes/Main.json: /objects/0/overrides//components/Probe/count: expected int, found string"},
    {"OverrideDangling", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "overrides": {"": {"components": {"Probe": {"other": "A/Nope"}}}}}]})",
     "scenes/Main.json: /objects/0/overrides//components/Probe/other: dangling reference \"A/Nope\""},
    {"OverrideOfUnknownKey", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "overrides": {"B": {"colour": 1}}}]})",
     "scenes/Main.json: /objects/0/overrides/B/colour: unknown key \"colour\""},
    {"InstanceWithComponents", {{"prefabs/A.json", kOne}},
     R"({"objects": [{"prefab": "prefabs/A.json", "components": []}]})",
     "scenes/Main.json: /objects/0/components: unknown key \"components\" (a prefab instance has"},
};

// The row's name goes into the test name and so has to be unique within this table.
INSTANTIATE_TEST_SUITE_P(Prefabs, PrefabErrors, ::testing::ValuesIn(kBadPrefabs),
                         [](const ::testing::TestParamInfo<BadPrefab>& p) { return std::string(p.param.name); });

}  // namespace
