/*
 * Checks how physics settings and layer names travel from JSON into the engine. The first tests
 * look at settings on their own: the shipped file against the built-in table, the collision matrix
 * and the error texts. The next points an engine at a folder with its own physics.json. The
 * LayerData tests then build scenes whose layers, masks, bodies and colliders are given as data,
 * and use fields, queries and steps to see that the values took effect.
 */
#include "tests/engine/physics/PhysicsFixtures.h"

#include "engine/core/SceneLoader.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"

using engine::PhysicsSettings;

namespace {

TEST(PhysicsSettings, TheShippedFileIsWhatTheBuiltInTableSays) {
  PhysicsSettings shipped;
  std::string error;
  ASSERT_TRUE(PhysicsSettings::LoadFile(testsupport::SourceDir() + "/assets/config/physics.json", "physics.json",
                                        shipped, error))
      << error;
  const PhysicsSettings& built = PhysicsSettings::BuiltIn();
  // The same values are kept in two places, so a change to the shipped file needs the same change
  // in BuiltIn() or this fails.
  EXPECT_EQ(shipped.layers, built.layers);
  EXPECT_EQ(shipped.collisionMasks, built.collisionMasks);
  EXPECT_EQ(shipped.gravity, built.gravity);
  EXPECT_EQ(shipped.queriesHitTriggers, built.queriesHitTriggers);
  EXPECT_EQ(shipped.velocityIterations, built.velocityIterations);
  EXPECT_EQ(shipped.positionIterations, built.positionIterations);
  // Box2D filters by 16-bit category and mask, which leaves one bit for each of 16 layers.
  EXPECT_LE(shipped.layers.size(), 16u);
}

TEST(PhysicsSettings, TheMatrixIsSymmetricAndDefaultsToColliding) {
  PhysicsSettings s;
  std::string error;
  ASSERT_TRUE(PhysicsSettings::Parse(nlohmann::json::parse(R"({"layers": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
      "ignoreCollisions": [["A", "B"], ["C", "*"]]})"),
                                     "p.json", s, error))
      << error;
  // Layers are numbered by their place in the list: A 0, B 1, C 2. The pair A and B is listed once
  // but holds both ways, and "*" takes in C itself, which is why 2 with 2 does not collide while 0
  // with 0 does.
  EXPECT_FALSE(s.Collides(0, 1));
  EXPECT_FALSE(s.Collides(1, 0));
  EXPECT_TRUE(s.Collides(0, 0));
  EXPECT_FALSE(s.Collides(2, 2));
  EXPECT_FALSE(s.Collides(0, 2));
  EXPECT_TRUE(s.Collides(1, 1));
}

TEST(PhysicsSettings, BrokenFilesSayWhereAndWhat) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"gravity": [0, -9.81]})", "/layers: missing"},
      {R"({"layers": [{"name": "A"}, {"name": "A"}]})", "/layers/1/name: layer \"A\" is named twice"},
      {R"({"layers": [{"name": "A"}], "ignoreCollisions": [["A", "Nope"]]})", "/ignoreCollisions/0/1: unknown layer"},
      {R"({"layers": [{"name": "A"}], "gravity": [0]})", "/gravity: expected [x, y]"},
      {R"({"layers": [{"name": "A"}], "colour": 1})", "/colour: unknown key"},
      {R"({"layers": [{"name": "A", "mask": 3}]})", "/layers/0/mask: unknown key"},
  };
  for (const Case& c : cases) {
    PhysicsSettings s;
    std::string error;
    EXPECT_FALSE(PhysicsSettings::Parse(nlohmann::json::parse(c.json), "p.json", s, error)) << c.json;
    // Only a part of the message is matched: a JSON path to the faulty value, then the reason. The
    // file name must open the message.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.rfind("p.json", 0), 0u) << error;
  }
  nlohmann::json many = {{"layers", nlohmann::json::array()}};
  for (int i = 0; i < 17; ++i) many["layers"].push_back({{"name", "L" + std::to_string(i)}});
  PhysicsSettings s;
  std::string error;
  EXPECT_FALSE(PhysicsSettings::Parse(many, "p.json", s, error));
}

TEST(PhysicsSettings, AnAssetsFolderNamesItsOwnLayers) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("config/physics.json"),
                         R"({"layers": [{"name": "Default"}, {"name": "Lava"}], "gravity": [0, -20]})");
  engine::Engine e;
  e.assetsDir = dir.path();
  // No scene or step is needed: the static calls read the table of the current engine's folder.
  // That table replaces the built-in one instead of adding to it, so Lava is 1 and Hand is
  // unknown.
  EXPECT_EQ(engine::Layers::NameToLayer("Lava"), 1);
  EXPECT_EQ(engine::Layers::NameToLayer("Hand"), -1);
  EXPECT_EQ(engine::Physics2D::gravity(), (engine::Vec2{0, -20}));
}

class LayerData : public phystest::PhysicsTest {};

class MaskHolder : public engine::Component {
  FILCH_COMPONENT(MaskHolder, engine::Component)
 public:
  engine::LayerMask mask;
};
// Binds the JSON key to the field, so a mask in scene data goes through the LayerMask reader that
// the next test checks.
void MaskHolder::Reflect(engine::TypeBuilder<MaskHolder>& t) { t.Field("mask", &MaskHolder::mask); }
FILCH_REGISTER(MaskHolder)

TEST_F(LayerData, ScenesNameLayersAndMasks) {
  auto build = [](const std::string& json, engine::Scene& scene) {
    return engine::SceneLoader::Build(nlohmann::json::parse(json), "scenes/T.json", scene);
  };
  engine::Scene scene("T", -1);
  // A mask can be a list of names, a single name or a raw number; 5 sets bits 0 and 2 without
  // looking up names.
  auto r = build(R"({"objects": [
      {"name": "Hand", "layer": "Hand", "components": [{"type": "MaskHolder", "mask": ["Obstacle", "Block"]}]},
      {"name": "Post", "layer": "Obstacle", "components": [{"type": "MaskHolder", "mask": "Stamp"}]},
      {"name": "Any", "components": [{"type": "MaskHolder", "mask": 5}]}]})",
                 scene);
  ASSERT_TRUE(r.ok()) << r.errors.front();
  ASSERT_EQ(r.roots.size(), 3u);
  EXPECT_EQ(r.roots[0]->layer, engine::LayerMask::NameToLayer("Hand"));
  EXPECT_EQ(r.roots[0]->GetComponent<MaskHolder>()->mask.value, engine::LayerMask::GetMask({"Obstacle", "Block"}));
  EXPECT_EQ(r.roots[1]->GetComponent<MaskHolder>()->mask.value, engine::LayerMask::GetMask({"Stamp"}));
  EXPECT_EQ(r.roots[2]->GetComponent<MaskHolder>()->mask.value, 5u);
  for (auto* g : r.roots) delete g;

  engine::Scene bad("T", -1);
  auto e = build(R"({"objects": [{"name": "X", "components": [{"type": "MaskHolder", "mask": ["Lava"]}]}]})", bad);
  ASSERT_FALSE(e.ok());
  EXPECT_NE(e.errors.front().find("/objects/0/components/0/mask/0"), std::string::npos) << e.errors.front();
  EXPECT_NE(e.errors.front().find("unknown layer \"Lava\""), std::string::npos) << e.errors.front();
}

TEST_F(LayerData, ComponentsAreSetUpFromSceneData) {
  testsupport::WriteFile(dir.File("scenes/Level.json"), R"({"objects": [
      {"name": "Mover", "position": [1, 2], "layer": "Block", "components": [
         {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "velocity": [1, 0],
          "constraints": "FreezeRotation", "sleepMode": "NeverSleep", "mass": 3},
         {"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true, "offset": [0.5, 0],
          "material": {"friction": 0.1, "bounciness": 0.5}}]},
      {"name": "Arm", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]]}]},
      {"name": "Rock", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
                                      {"type": "CircleCollider2D", "radius": 2, "enabled": false}]}]})");
  engine.SetBuildScenes({"scenes/Level.json"});
  std::string error;
  ASSERT_TRUE(engine.LoadScene(0, &error)) << error;
  engine::GameObject* mover = engine.FindByPath("Mover");
  auto* rb = mover->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints2D::FreezeRotation);
  auto* box = mover->GetComponent<engine::BoxCollider2D>();
  EXPECT_EQ(box->size, (engine::Vec2{2, 1}));
  EXPECT_FLOAT_EQ(box->material.bounciness, 0.5f);
  EXPECT_EQ(engine.FindByPath("Arm")->GetComponent<engine::EdgeCollider2D>()->pointCount(), 3);

  // Position 1 plus offset 0.5 with width 2 makes the box end at x 2.5; without the offset it
  // would end at 2 and miss this point.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2.4f, 2}), box);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject()->name, "Rock");
  // The point lies outside the triangle, as x + y is over 1, but well inside the radius of 2 that
  // the circle would have.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0.9f}), nullptr) << "the disabled circle is not there";
  Steps(5);
  // A kinematic body moves by its velocity alone: 5 steps of 0.02 s at 1 unit a second add 0.1.
  EXPECT_NEAR(mover->transform().position().x, 1 + 5 * 0.02f, 1e-4);

  engine::GameObject* copy = engine.Instantiate(mover);
  auto* rb2 = copy->GetComponent<engine::Rigidbody2D>();
  EXPECT_TRUE(rb2->isKinematic());
  EXPECT_FLOAT_EQ(rb2->mass, 3);
  EXPECT_TRUE(copy->GetComponent<engine::BoxCollider2D>()->isTrigger);
}

}  // namespace
