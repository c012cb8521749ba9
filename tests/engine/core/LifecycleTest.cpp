/*
 * Loads small JSON scenes or creates objects in code, steps the engine frame by frame, and checks
 * when components are called, when objects disappear and how scenes replace each other. Probe
 * components write each call to the shared journal, and Take empties it between steps so that
 * every expectation covers only what happened since the last one. Destroyed objects go at the end
 * of a frame and async loads advance with frames, so the Frames calls between the checks are part
 * of what is tested. Handles stand in for raw pointers wherever an object may be gone by the time
 * it is looked at.
 */
#include "tests/engine/core/CoreFixtures.h"

using coretest::EngineTest;
using coretest::Journal;
using coretest::Probe;
using engine::GameObject;
using engine::Handle;

namespace {

// Returns the journal so far and empties it. auto drops the reference, so j is a real copy and
// survives the clear.
std::vector<std::string> Take() {
  auto j = Journal();
  Journal().clear();
  return j;
}

// Follows a parent a, its child b and an inactive c from load to destruction. Parents come before
// children at every moment, and a wakes and is enabled before b wakes.
TEST_F(EngineTest, LifecycleMomentsComeInEngineOrder) {
  auto r = LoadScene(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
    {"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]}]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  // Creation and enable run at activation; the inactive object waits.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  Frames(2);  // first frame: no game time, so no physics step
  auto j = Take();
  // Only the first four entries are compared, since the second frame adds more behind them. They
  // show that every Start runs before the first Update.
  std::vector<std::string> firstFrame(j.begin(), j.begin() + 4);
  EXPECT_EQ(firstFrame, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));

  GameObject* c = engine.activeScene()->Find("C");
  c->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // c has to be inactive again before the last frame, or its own calls would mix with those of a
  // and b.
  c->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));

  engine.Destroy(engine.activeScene()->Find("A"));
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  Frames(1);
  j = Take();
  // Guards the iterator arithmetic below, which needs at least four entries. The updates of the
  // last frame may stand before them.
  ASSERT_GE(j.size(), 4u);
  std::vector<std::string> tail(j.end() - 4, j.end());
  // Destroying the parent takes the child along, and both are disabled before either is destroyed.
  EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(EngineTest, PhysicsStepsFollowGameTimeInFixedSlots) {
  auto r = LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
  ASSERT_TRUE(r.ok());
  // The first of the 61 frames adds no game time, so 60 * 1/60 s = 1 s passes. The 50 steps
  // expected in it make one step 0.02 s long, independent of the frame rate.
  Frames(61);  // one second of game time after the first frame
  auto j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.FixedUpdate"), 50);
  EXPECT_EQ(engine.physicsStepCount(), 50);

  // Time scale 0 stops game time but not frames: 30 frames still give 30 updates.
  engine.SetTimeScale(0);
  Frames(30);
  j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.FixedUpdate"), 0) << "a paused game takes no physics steps";
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Update"), 30);
}

TEST_F(EngineTest, HandlesReadEmptyOnlyOnceTheObjectIsGone) {
  GameObject* g = engine.CreateGameObject("G");
  auto* p = g->AddComponent<Probe>();
  Handle<GameObject> hg(g);
  Handle<Probe> hp(p);
  engine.Destroy(g);
  EXPECT_TRUE(hg) << "still there until the end of the frame";
  // The raw pointer may still be used here because no frame has ended since Destroy; after the
  // next Frames call it may not.
  EXPECT_TRUE(g->IsMarkedForDestruction());
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr) << "lookups skip objects marked for destruction";
  Frames(1);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hp);
  EXPECT_EQ(hp.Get(), nullptr);

  // A new object in the freed slot is not reached through the old handle.
  GameObject* g2 = engine.CreateGameObject("G2");
  // The handle must tell the old object from the new one, even if both have had the same place in
  // storage.
  EXPECT_EQ(hg.Get(), nullptr);
  EXPECT_TRUE(Handle<GameObject>(g2));
}

TEST_F(EngineTest, FindByTypeSearchesSceneChildrenAndParents) {
  auto r = LoadScene(R"({"objects": [
    {"name": "Root", "components": [{"type": "Quiet", "value": 1}], "children": [
      {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]},
      {"name": "Mid", "children": [{"name": "Leaf", "components": [{"type": "Probe", "label": "leaf"}]}]}]}]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  GameObject* root = engine.activeScene()->Find("Root");
  GameObject* leaf = engine.activeScene()->Find("Root/Mid/Leaf");
  ASSERT_TRUE(root && leaf);

  // The search goes through children in file order: Off comes before Mid, so it is found first
  // once inactive objects count, while without them the search goes on down to Leaf.
  EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "leaf") << "inactive children are skipped";
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->label, "off");
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  // Climbs from Leaf past Mid, which has no Quiet, to Root.
  EXPECT_EQ(leaf->GetComponentInParent<coretest::Quiet>()->value, 1);
  EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 2u);
  EXPECT_NE(engine.FindObjectOfType<engine::Component>(), nullptr) << "base types match derived ones";

  // No frame runs after this, so the empty results come from the destruction mark alone. The Probe
  // on Off still exists but is inactive, and these lookups leave it out.
  engine.Destroy(leaf);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(EngineTest, KeptObjectsSurviveASceneLoad) {
  testsupport::WriteFile(dir.File("scenes/One.json"), R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "one"}]}]})");
  testsupport::WriteFile(dir.File("scenes/Two.json"), R"({"objects": [{"name": "B", "components": [{"type": "Probe", "label": "two"}]}]})");
  engine.SetBuildScenes({"scenes/One.json", "scenes/Two.json"});
  ASSERT_TRUE(engine.LoadScene(0));
  GameObject* kept = engine.CreateGameObject("Kept");
  kept->AddComponent<coretest::Quiet>();
  engine.DontDestroyOnLoad(kept);
  // Held as a handle because the load below destroys A, after which a raw pointer could not be
  // checked.
  Handle<GameObject> a(engine.activeScene()->Find("A"));
  ASSERT_TRUE(engine.LoadScene(1));
  EXPECT_FALSE(a);
  // The file gives no name, so the scene is called after the file: scenes/Two.json becomes Two.
  // The async tests below use a file with a name of its own, Main.
  EXPECT_EQ(engine.activeScene()->name(), "Two");
  EXPECT_TRUE(Handle<GameObject>(kept));
  EXPECT_TRUE(kept->activeInHierarchy());
  EXPECT_NE(engine.FindObjectOfType<coretest::Quiet>(), nullptr);
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  testsupport::WriteFile(dir.File("scenes/One.json"), R"({"objects": [{"name": "A"}]})");
  testsupport::WriteFile(dir.File("scenes/Two.json"), R"({"name": "Main", "objects": [{"name": "B", "components": [{"type": "Probe", "label": "two"}]}]})");
  engine.SetBuildScenes({"scenes/One.json", "scenes/Two.json"});
  ASSERT_TRUE(engine.LoadScene(0));
  engine::AsyncOperation* op = engine.LoadSceneAsync(1);
  // Has to be set before the first frame, or the load could run through to activation.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  // Ten frames are more than the load needs, so the last value shows where progress stays while
  // activation is held back.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    seen.push_back(op->progress);
  }
  EXPECT_FLOAT_EQ(seen.front(), 0.5f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f) << "loading stops short of activation";
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.activeScene()->name(), "One");
  EXPECT_TRUE(Journal().empty()) << "nothing of the new scene runs before activation";

  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.activeScene()->name(), "Main");
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
  // Scene One has no Probe, so the journal holds only the new scene's calls. Start is absent
  // although a frame has run: activation alone does not bring it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"two.Awake", "two.OnEnable"}));
}

TEST_F(EngineTest, ASecondAsyncLoadRetiresTheFirstWithoutFreeingWhatItsCallerHolds) {
  testsupport::WriteFile(dir.File("scenes/One.json"), R"({"objects": [{"name": "A"}]})");
  testsupport::WriteFile(dir.File("scenes/Two.json"), R"({"name": "Main", "objects": [
    {"name": "B", "components": [{"type": "Probe", "label": "two"}], "children": [{"name": "C"}]}]})");
  engine.SetBuildScenes({"scenes/One.json", "scenes/Two.json"});
  ASSERT_TRUE(engine.LoadScene(0));
  engine::AsyncOperation* first = engine.LoadSceneAsync(1);
  first->allowSceneActivation = false;
  Frames(4);
  ASSERT_FLOAT_EQ(first->progress, 0.9f) << "built, waiting for activation";

  // Asks for the same scene again while the first load is built but not active. The first
  // operation is marked failed at once, without a frame in between.
  engine::AsyncOperation* second = engine.LoadSceneAsync(1);
  // Whoever still waits on the first sees it end, and may still write to it.
  EXPECT_TRUE(first->failed);
  EXPECT_FALSE(first->isDone);
  // Allowing activation now must neither touch freed memory nor bring the retired scene to life,
  // so the operation has to outlive its own load.
  first->allowSceneActivation = true;
  Frames(4);
  EXPECT_TRUE(second->isDone);
  EXPECT_FALSE(first->isDone);
  EXPECT_EQ(engine.activeScene()->name(), "Main");
  // One root, not two: the objects built by the first load did not end up in the active scene.
  EXPECT_EQ(engine.activeScene()->roots().size(), 1u);
  const auto j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "two.Awake"), 1) << "the first load's objects never woke";
}

}  // namespace
