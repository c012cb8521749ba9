/*
 * Runs GameLoader in a two-scene build written to a scratch folder, and steps the engine at 60
 * frames a second until the main scene replaces the loading scene. The first test samples the bar
 * and the label in each frame before the switch, then checks the order of the values and the time
 * taken. The second asks for another load midway and counts the scene changes.
 */
#include "engine/core/Engine.h"
#include "game/app/GameLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GameLoader, FillsTheBarAndSwitchesSceneAfterAtLeastTwoPointFourSeconds) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("scenes/Loading.json"), R"({"name": "Loading", "objects": [
    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.7}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Loader", "components": [{"type": "GameLoader", "text": "Label", "loadingBar": "Bar"}]}]})");
  testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"name": "Main", "objects": [{"name": "Empty"}]})");

  engine::Engine e;
  e.assetsDir = dir.path();
  e.SetBuildScenes({"scenes/Loading.json", "scenes/Main.json"});
  ASSERT_TRUE(e.LoadScene(0));
  auto* bar = e.activeScene()->Find("Bar")->GetComponent<engine::Image>();
  auto* label = e.activeScene()->Find("Label")->GetComponent<engine::Text>();

  std::vector<float> fills;
  std::vector<std::string> labels;
  double switchedAt = -1;
  // Gives up after 240 frames, or 4 s, so a switch that never comes fails the test instead of
  // hanging it.
  for (int i = 0; i < 60 * 4 && switchedAt < 0; ++i) {
    e.Frame(1.0 / 60);
    if (e.activeScene()->name() == "Main") {
      switchedAt = e.time();
      break;
    }
    // Bar and label belong to the loading scene, so they are read only after the check above has
    // shown that it is still active.
    fills.push_back(bar->fillAmount);
    // Keeps a text only when it changes, which reduces the many frames of one label to a single
    // entry.
    if (labels.empty() || labels.back() != label->text) labels.push_back(label->text);
  }
  ASSERT_GT(switchedAt, 0) << "the main scene never became active";
  EXPECT_GE(switchedAt, 2.4 - 1e-6);
  EXPECT_LT(switchedAt, 2.6);

  EXPECT_FLOAT_EQ(fills.front(), 0.7f) << "untouched during the first 0.1 s";
  // Load progress shows first, then the bar drops to 0.45 and rises to 1.
  auto drop = std::find(fills.begin(), fills.end(), 0.45f);
  ASSERT_NE(drop, fills.end());
  // The bar stands at 0.5 just before it falls back to 0.45.
  EXPECT_FLOAT_EQ(*(drop - 1), 0.5f);
  EXPECT_TRUE(std::is_sorted(drop, fills.end()));
  EXPECT_FLOAT_EQ(fills.back(), 1.0f);

  ASSERT_GE(labels.size(), 7u);
  const std::vector<std::string> cycle = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING..", "LOADING.", "LOADING"};
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 7), cycle);
}

TEST(GameLoader, ASecondLoadWhileLoadingKeepsTheOneLoad) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("scenes/Loading.json"), R"({"name": "Loading", "objects": [
    {"name": "Bar", "components": [{"type": "Image"}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Loader", "components": [{"type": "GameLoader", "text": "Label", "loadingBar": "Bar"}]}]})");
  testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"name": "Main", "objects": [{"name": "Empty"}]})");

  engine::Engine e;
  e.assetsDir = dir.path();
  e.SetBuildScenes({"scenes/Loading.json", "scenes/Main.json"});
  ASSERT_TRUE(e.LoadScene(0));
  auto* loader = e.activeScene()->Find("Loader")->GetComponent<game::GameLoader>();
  double switchedAt = -1;
  int switches = 0;
  std::string last = "Loading";
  // Runs all 300 frames without stopping at the first switch, so a second one would be counted.
  // The extra request comes at 0.5 s; if it restarted the wait, the switch would come after about
  // 2.9 s and miss the 2.6 s limit.
  for (int i = 0; i < 60 * 5; ++i) {
    // Once the main scene is built and waiting, as a button bound to LoadScene would.
    if (i == 30) loader->LoadScene();
    e.Frame(1.0 / 60);
    if (e.activeScene()->name() != last) {
      last = e.activeScene()->name();
      ++switches;
      if (switchedAt < 0) switchedAt = e.time();
    }
  }
  EXPECT_EQ(last, "Main");
  EXPECT_EQ(switches, 1);
  EXPECT_GE(switchedAt, 2.4 - 1e-6);
  EXPECT_LT(switchedAt, 2.6);
}

}  // namespace
