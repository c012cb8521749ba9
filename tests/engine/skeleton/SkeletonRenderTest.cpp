// The shipped skeletons drawn through the drawing interface: their art exists at the sizes the
// files give, the thief has what the game asks of it, skeletons stack by sorting order. With
// FILCH_SKELETON_SHEETS=<dir> it also writes a contact sheet of every animation, to look at.
#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/engine/core/CoreFixtures.h"
#include "tests/engine/skeleton/SoftwareRender.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using nlohmann::json;
using skeletontest::SoftwareRenderer;

// Parses a shipped file directly, past the cache, so errors come back here. The relative path both
// finds the file and labels its messages. The first error is read only when the check fails, and
// then the list is not empty.
std::shared_ptr<const engine::SkeletonData> Shipped(const std::string& name) {
  std::vector<std::string> errors;
  const std::string rel = "skeletons/" + name;
  auto data = engine::ParseSkeletonData(json::parse(testsupport::ReadFile(testsupport::AssetsDir() + "/" + rel)),
                                        rel, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return data;
}

std::vector<std::string> ShippedNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(testsupport::AssetsDir() + "/skeletons"))
    if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting keeps failures and logged sheets in the same
  // order on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShippedSkeletons, LoadAndDrawOnlyListedArtAtItsSize) {
  const json art = json::parse(testsupport::ReadFile(testsupport::AssetsDir() + "/config/art.json"));
  std::map<std::string, json> byFile;
  // Keyed the way attachments name their image, with the "art/" folder in front, so the lookups
  // below need no conversion.
  for (const auto& [name, sprite] : art["sprites"].items()) byFile["art/" + sprite["file"].get<std::string>()] = sprite;
  const auto names = ShippedNames();
  ASSERT_GE(names.size(), 3u) << "the thief and the guards";
  for (const auto& name : names) {
    auto data = Shipped(name);
    ASSERT_TRUE(data) << name;
    EXPECT_TRUE(data->FindSkin("default")) << name;
    for (const auto& skin : data->skins) {
      for (const auto& [key, a] : skin.attachments) {
        // Stops the test before the next line, where indexing the map with an unknown image would
        // insert an empty entry and report a confusing size mismatch.
        ASSERT_TRUE(byFile.count(a.image)) << name << ": " << a.image << " is not in art.json";
        // JSON numbers compare by value, so [100, 50] equals [100.0, 50.0] whatever numeric type
        // each side holds.
        EXPECT_EQ(byFile[a.image]["size"], json::array({a.width, a.height})) << name << ": " << a.image;
        EXPECT_TRUE(fs::exists(testsupport::AssetsDir() + "/" + a.image)) << a.image;
      }
    }
    for (const auto& anim : data->animations) EXPECT_GT(anim.duration, 0) << name << " " << anim.name;
  }
}

TEST(ShippedSkeletons, TheThiefHasTheBonesAnimationsAndSkinsTheGameUses) {
  auto data = Shipped("thief.json");
  ASSERT_TRUE(data);
  // FindBone gives an index, and 0 is a valid one, so the check is for a value that is not
  // negative rather than for a non-zero one.
  for (const char* bone : {"r_arm4", "r_arm5"}) EXPECT_GE(data->FindBone(bone), 0) << bone;
  for (const char* anim : {"idle", "stealing", "steal_lose", "win", "lose", "fly", "home"})
    EXPECT_TRUE(data->FindAnimation(anim)) << anim;
  for (const char* skin : {"1", "2", "3"}) EXPECT_TRUE(data->FindSkin(skin)) << "shop skin " << skin;

  // Idle, the arm hangs: the hand bone sits below the forearm bone, and the hand is drawn there.
  engine::Skeleton sk(data);
  engine::AnimationState state(data);
  state.SetAnimation(0, "idle", true);
  // The order matters: the state advances, here by no time at all, then writes its pose into the
  // skeleton, and the world positions are computed from that pose last.
  state.Update(0);
  state.Apply(sk);
  sk.UpdateWorldTransform();
  const Vec2 arm4 = sk.BoneWorldPosition(data->FindBone("r_arm4"));
  const Vec2 arm5 = sk.BoneWorldPosition(data->FindBone("r_arm5"));
  EXPECT_LT(arm5.y, arm4.y);
  EXPECT_GT(arm5.x, 0.5f) << "the right arm is on the right";

  SoftwareRenderer r(300, 500);
  r.BeginFrame({0, 0, 0, 0});
  // 100 px per unit with y flipped; the skeleton's origin lands at (150, 480), near the bottom
  // middle of the 300 x 500 picture.
  auto toPixels = [](Vec2 w) { return Vec2{150 + w.x * 100, 480 - w.y * 100}; };
  std::vector<engine::SkeletonBatch> batches;
  engine::BuildSkeletonGeometry(sk, toPixels, batches);
  for (const auto& b : batches) r.DrawGeometry(r.Load(testsupport::AssetsDir(), b.texture), b.vertices, b.indices);
  r.EndFrame();
  // The sample lies 0.18 units, or 18 px, beyond the last arm bone, along the line from the bone
  // before it. It follows the arm if the idle pose is redrawn, as long as the hand still covers
  // that spot.
  const Vec2 hand = toPixels(arm5 + (arm5 - arm4).Normalized() * 0.18f);
  SDL_Color c = r.Pixel(static_cast<int>(hand.x), static_cast<int>(hand.y));
  EXPECT_EQ(c.a, 255);
  EXPECT_GT(c.r, 200) << "skin-coloured hand at the end of the arm";
  EXPECT_EQ(r.Pixel(2, 2).a, 0) << "nothing drawn far from the thief";

  // A hand level draws the stretching arm itself and hides the skeleton's.
  SoftwareRenderer hidden(300, 500);
  hidden.BeginFrame({0, 0, 0, 0});
  batches.clear();
  // The same pose drawn without the listed names, into a fresh picture. The pixel that was opaque
  // before must now be empty, which also shows that nothing else of the thief covers that spot.
  engine::BuildSkeletonGeometry(sk, toPixels, batches, {"r_arm_upper", "r_arm_lower", "r_hand"});
  for (const auto& b : batches) hidden.DrawGeometry(hidden.Load(testsupport::AssetsDir(), b.texture), b.vertices, b.indices);
  hidden.EndFrame();
  EXPECT_EQ(hidden.Pixel(static_cast<int>(hand.x), static_cast<int>(hand.y)).a, 0);
}

// Gives these tests a suite name of their own while using the engine fixture unchanged.
class DrawSkeletonsTest : public coretest::EngineTest {};

TEST_F(DrawSkeletonsTest, SkeletonsStackBySortingOrder) {
  engine::SkeletonDataCache::Clear();
  // Must be set before the skeletons are built, because the component's data path is resolved
  // inside the assets folder.
  engine.assetsDir = testsupport::AssetsDir();
  auto make = [&](const char* name, const char* skin, int order) {
    engine::GameObject* go = engine.CreateGameObject(name);
    // An active object could start its component before the data path and skin are assigned, so it
    // is switched on again once the fields are filled.
    go->SetActive(false);  // fields first, then the skeleton is built
    auto* a = go->AddComponent<engine::SkeletonAnimation>();
    a->skeletonData = {"skeletons/thief.json"};
    a->initialSkin = skin;
    go->AddComponent<engine::SkeletonRenderer>()->sortingOrder = order;
    go->SetActive(true);
    a->Initialize();
    return go;
  };
  // Blue is made first but has the higher order. Drawing in creation order would put orange on
  // top, so the first check tells the two apart.
  engine::GameObject* blue = make("Blue", "default", 2);
  engine::GameObject* orange = make("Orange", "3", 1);
  Frames(1);

  SoftwareRenderer r(300, 500);
  auto toPixels = [](Vec2 w) { return Vec2{150 + w.x * 100, 480 - w.y * 100}; };
  auto textures = [&](const std::string& path) { return r.Load(testsupport::AssetsDir(), path); };
  // The belly, between two stripes.
  auto belly = [&] {
    // Starts each picture from transparent, so a pixel left by an earlier call cannot pass for a
    // new one.
    r.BeginFrame({0, 0, 0, 0});
    engine::DrawSkeletons(r, toPixels, textures);
    r.EndFrame();
    // Row 354 is 126 px above the skeleton's origin, so the sample is at (0, 1.26) in world units.
    return r.Pixel(150, 480 - 90 - 36);
  };
  SDL_Color top = belly();
  EXPECT_LT(top.r, 120) << "blue jumper on top";
  // 3 beats blue's 2. No frame runs before the next picture, so the order must be read at drawing
  // time.
  orange->GetComponent<engine::SkeletonRenderer>()->sortingOrder = 3;
  top = belly();
  EXPECT_GT(top.r, 200) << "tangerine jumper on top";
  blue->SetActive(false);
  // Each skeleton is hidden in a different way, one by its object and one by its renderer, so both
  // routes are covered by a single count.
  orange->GetComponent<engine::SkeletonRenderer>()->SetEnabled(false);
  // The counter has been adding up over the earlier pictures; from zero it shows this last one
  // alone.
  r.drawCalls = 0;
  belly();
  EXPECT_EQ(r.drawCalls, 0) << "inactive objects and disabled renderers draw nothing";
  engine::SkeletonDataCache::Clear();
}

// Not a check: pictures of every animation at six moments, one row per animation.
TEST(ShippedSkeletons, ContactSheets) {
  const char* outDir = std::getenv("FILCH_SKELETON_SHEETS");
  if (!outDir) GTEST_SKIP() << "set FILCH_SKELETON_SHEETS to a folder to write them";
  fs::create_directories(outDir);
  constexpr int kCols = 6, kCellW = 240, kCellH = 340;
  for (const auto& name : ShippedNames()) {
    auto data = Shipped(name);
    ASSERT_TRUE(data);
    engine::Skeleton probe(data);
    std::vector<engine::SkeletonBatch> bounds;
    // Mapping points to themselves gives the bounds in world units with y up. They come from the
    // setup pose, so one scale and position serve every cell of the sheet.
    engine::BuildSkeletonGeometry(probe, [](Vec2 w) { return w; }, bounds);
    // The limits start inside out, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& b : bounds)
      for (const auto& v : b.vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
      }
    // The setup pose 300 px tall (or 200 px wide), as on a phone.
    const float scale = std::min(300.0f / (maxY - minY), 200.0f / (maxX - minX)) * 0.8f;
    const int rows = static_cast<int>(data->animations.size());
    SoftwareRenderer r(kCols * kCellW, rows * kCellH);
    r.BeginFrame({0x2C / 255.0f, 0x23 / 255.0f, 0x52 / 255.0f, 1});
    for (int row = 0; row < rows; ++row) {
      const auto& anim = data->animations[static_cast<size_t>(row)];
      for (int col = 0; col < kCols; ++col) {
        // A new skeleton and state for each cell, so that no pose or fade carries over from the
        // one before.
        engine::Skeleton sk(data);
        engine::AnimationState state(data);
        state.SetAnimation(0, anim.name, true);
        // Moments at 0/6 to 5/6 of the length. The end is left out because a looping animation is
        // back at its start there: 1.2 s gives 0, 0.2 and so on up to 1.0.
        state.Update(anim.duration * static_cast<float>(col) / kCols);
        state.Apply(sk);
        sk.UpdateWorldTransform();
        // Puts the middle of the bounds at the middle of the cell. With bounds from -1 to 3, scale
        // 50 and column 1: 360 - 50 = 310, and the midpoint 1 maps to 310 + 50 = 360.
        const float ox = col * kCellW + kCellW / 2.0f - (minX + maxX) / 2 * scale;
        // Puts the lowest point of the setup pose 30 px above the cell's bottom edge: the minY
        // term cancels in the mapping, which leaves 310 for row 0.
        const float oy = (row + 1) * kCellH - 30 + minY * scale;
        std::vector<engine::SkeletonBatch> batches;
        engine::BuildSkeletonGeometry(sk, [&](Vec2 w) { return Vec2{ox + w.x * scale, oy - w.y * scale}; }, batches);
        for (const auto& b : batches)
          r.DrawGeometry(r.Load(testsupport::AssetsDir(), b.texture), b.vertices, b.indices);
      }
    }
    r.EndFrame();
    // One more picture: the setup pose in every skin, as the shop previews them.
    SoftwareRenderer skins(static_cast<int>(data->skins.size()) * kCellW, kCellH);
    skins.BeginFrame({0x2C / 255.0f, 0x23 / 255.0f, 0x52 / 255.0f, 1});
    for (size_t i = 0; i < data->skins.size(); ++i) {
      engine::Skeleton sk(data);
      // Chosen before the geometry is built, because the skin decides which image each slot shows.
      sk.SetSkin(data->skins[i].name);
      sk.UpdateWorldTransform();
      const float ox = static_cast<float>(i) * kCellW + kCellW / 2.0f - (minX + maxX) / 2 * scale;
      const float oy = kCellH - 30 + minY * scale;
      std::vector<engine::SkeletonBatch> batches;
      engine::BuildSkeletonGeometry(sk, [&](Vec2 w) { return Vec2{ox + w.x * scale, oy - w.y * scale}; }, batches);
      for (const auto& b : batches)
        skins.DrawGeometry(skins.Load(testsupport::AssetsDir(), b.texture), b.vertices, b.indices);
    }
    skins.EndFrame();
    EXPECT_TRUE(skins.Save(std::string(outDir) + "/" + fs::path(name).stem().string() + "_skins.png"));
    const std::string out = std::string(outDir) + "/" + fs::path(name).stem().string() + ".png";
    EXPECT_TRUE(r.Save(out)) << out;
    // No labels are drawn on the sheet, so the log gives the animation names in row order, top to
    // bottom.
    std::string rowsList;
    for (const auto& a : data->animations) rowsList += " " + a.name;
    engine::Log::Info(out + ":" + rowsList);
  }
}

}  // namespace
