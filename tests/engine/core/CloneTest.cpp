/*
 * Checks how game objects are copied, from a live scene and from a template file. The first test
 * loads a scene whose objects refer to one another, instantiates one subtree and follows the
 * copied references and event. The second loads a template twice and instantiates it under a live
 * parent, using the shared journal to see which lifecycle calls ran.
 */
#include "tests/engine/core/CoreFixtures.h"

using coretest::EngineTest;
using coretest::Probe;
using coretest::Quiet;
using engine::GameObject;

namespace {

TEST_F(EngineTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  // Root refers both to its own child and to an object beside it, in single fields, a list and an
  // event, so each kind of reference is tried. The peer field gives an object's path although it
  // is a handle to a Probe, and resolves to that object's component.
  auto r = LoadScene(R"({"objects": [
    {"name": "Outside", "components": [{"type": "Quiet"}]},
    {"name": "Root", "components": [{"type": "Probe", "label": "root", "count": 7, "speed": 2.5,
        "other": "Root/Child", "peer": "Root/Child", "list": ["Root/Child", "Outside", null],
        "onFire": [{"target": "Root/Child", "call": "Probe.Add", "args": [3]},
                   {"target": "Outside", "call": "Quiet.Tick"}]}],
     "children": [{"name": "Child", "active": false, "position": [1, 2, 0],
                   "components": [{"type": "Probe", "label": "child", "other": "Outside"}]}]}]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  GameObject* root = engine.activeScene()->Find("Root");
  GameObject* outside = engine.activeScene()->Find("Outside");

  GameObject* copy = engine.Instantiate(root);
  ASSERT_NE(copy, root);
  GameObject* copyChild = copy->transform().Find("Child");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_FALSE(copyChild->activeSelf());
  EXPECT_EQ(copyChild->transform().localPosition, (engine::Vec3{1, 2, 0}));

  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->label, "root");
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->other.Get(), copyChild) << "a reference inside the subtree points at the copy";
  EXPECT_EQ(p->peer.Get(), copyChild->GetComponent<Probe>());
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].Get(), copyChild);
  EXPECT_EQ(p->list[1].Get(), outside) << "a reference outside the subtree is kept";
  EXPECT_EQ(p->list[2].Get(), nullptr);
  EXPECT_EQ(copyChild->GetComponent<Probe>()->other.Get(), outside);

  // The copied event reaches the copy's child and the shared outside object.
  p->Fire();
  // The event adds 3 through the copied reference. The original child staying at 0 proves that the
  // copy's event no longer points into the source subtree, while the outside object is shared and
  // gets its tick.
  EXPECT_EQ(copyChild->GetComponent<Probe>()->count, 3);
  EXPECT_EQ(root->transform().Find("Child")->GetComponent<Probe>()->count, 0);
  EXPECT_EQ(outside->GetComponent<Quiet>()->value, 1);
}

TEST_F(EngineTest, TemplatesAreParsedOnceAndNeverRun) {
  testsupport::WriteFile(dir.File("prefabs/Coin.json"),
                         R"({"objects": [{"name": "Coin", "components": [{"type": "Probe", "label": "coin"}]}]})");
  GameObject* t1 = engine.LoadTemplate("prefabs/Coin.json");
  GameObject* t2 = engine.LoadTemplate("prefabs/Coin.json");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1, t2);
  EXPECT_FALSE(t1->activeInHierarchy());
  // The fixture empties the journal before the test, so an entry here could only come from loading
  // the template.
  EXPECT_TRUE(coretest::Journal().empty()) << "a template is data, not a live object";
  EXPECT_EQ(engine.FindObjectOfType<Probe>(true), nullptr);

  GameObject* parent = engine.CreateGameObject("Level");
  GameObject* coin = engine.Instantiate(t1, parent);
  EXPECT_EQ(coin->transform().parent(), parent);
  EXPECT_TRUE(coin->activeInHierarchy());
  // Awake and OnEnable run within Instantiate, as the parent is active. No Start is listed because
  // no frame has been run yet.
  EXPECT_EQ(coretest::Journal(), (std::vector<std::string>{"coin.Awake", "coin.OnEnable"}));
  EXPECT_EQ(engine.LoadTemplate("../outside.json"), nullptr);
}

}  // namespace
