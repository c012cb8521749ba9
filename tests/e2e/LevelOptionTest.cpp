// --level MODE:N starts a level at once, as the level scripts and the front door use it.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The name is spliced into the JSON as it stands, so it must not hold quotes or backslashes.
std::string Level(const std::string& name) {
  return R"({"objects": [{"name": "L", "components": [{"type": "BrainQuizLevelMap", "finishStr": ")" + name + R"("}],
    "children": [{"name": "Playfield", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
      {"name": "WinLose", "components": [{"type": "WinLoseController"}]}]}]}, {"name": "Tut"}]}]})";
}

// The build's assets with two small levels of our own.
struct FixtureAssets {
  testsupport::TempDir dir;
  FixtureAssets() {
    namespace fs = std::filesystem;
    // Links the build's entries except levels, so the levels folder below is a real one in the
    // temporary folder and writing to it leaves the build's own levels alone.
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir()))
      if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), dir.File(entry.path().filename().string()));
    testsupport::WriteFile(dir.File("levels/Mode0/Level 1.json"), Level("one"));
    testsupport::WriteFile(dir.File("levels/Mode0/Level 2.json"), Level("two"));
  }
};

TEST(LevelOption, SkipsToTheLevelAndCountsTimeFromItsSetUp) {
  FixtureAssets assets;
  testsupport::TempDir d;
  auto r = testsupport::Run({FILCH_EXE, "--headless", "--assets", assets.dir.path(), "--data-dir", d.File("data"),
                             "--level", "Mode0:2", "--run-for", "1", "--trace", d.File("t.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto trace = testsupport::ReadJsonLines(d.File("t.jsonl"));
  std::vector<nlohmann::json> scenes, setups;
  for (const auto& l : trace) {
    if (l["ev"] == "scene") scenes.push_back(l);
    if (l["ev"] == "level_setup") setups.push_back(l);
  }
  // A start through the loading scene would trace index 0 first and give two entries here.
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["index"], 1) << "the loading scene is skipped";
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0]["mode"], "Mode0");
  EXPECT_EQ(setups[0]["level"], 2);
  // A zero here means the trace origin was moved to the set-up frame; counted from process start,
  // both the time and the frame number could be above zero.
  EXPECT_DOUBLE_EQ(setups[0]["rt"].get<double>(), 0.0) << "clocks count from the set-up frame";
  EXPECT_EQ(setups[0]["frame"], 0);

  // A second process on the same data folder reads what the first one stored. The folder started
  // empty, so the 2 comes from asking for level 2.
  auto prefs = testsupport::Run({FILCH_EXE, "--data-dir", d.File("data"), "--dump-prefs"});
  EXPECT_EQ(nlohmann::json::parse(prefs.out)["TotalUnlockedLevel_Mode0"], 2) << "raised as for a player who got there";
}

// The values fail in different ways: a mode that is not accepted, a missing number, level zero, a
// number that is not one, and an empty mode.
TEST(LevelOption, BadValuesAreUsageErrors) {
  for (const char* v : {"Mode4:1", "Mode0", "Mode0:0", "Mode0:x", ":3"}) {
    auto r = testsupport::Run({FILCH_EXE, "--headless", "--run-for", "1", "--level", v});
    EXPECT_EQ(r.exitCode, 2) << v;
    EXPECT_NE(r.err.find("--level needs"), std::string::npos) << r.err;
  }
}

}  // namespace
