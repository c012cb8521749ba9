// --level MODE:N starts a level at once, as the level scripts and the front door use it.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <thread>

namespace {

// The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The rest
// is the small object tree the tests' levels share: a root with the level map, a playfield with
// its win and lose controller, and "Tut".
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
    // Everything but "levels" is linked. That folder has to be a real one here, since writing
    // through a link would change the build's own assets.
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir()))
      if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), dir.File(entry.path().filename().string()));
    testsupport::WriteFile(dir.File("levels/Mode0/Level 1.json"), Level("one"));
    testsupport::WriteFile(dir.File("levels/Mode0/Level 2.json"), Level("two"));
    // Loads as a scene, but is no level: its root has no level map.
    testsupport::WriteFile(dir.File("levels/Mode0/Level 3.json"), R"({"objects": [{"name": "L"}]})");
  }
};

// Level 2 is asked for on an empty data folder, so the unlocked count of 2 can only come from the
// option itself.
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
  // A single scene event, with index 1, shows that no other scene ran first; the size is asserted
  // before the element is read.
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["index"], 1) << "the loading scene is skipped";
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0]["mode"], "Mode0");
  EXPECT_EQ(setups[0]["level"], 2);
  EXPECT_DOUBLE_EQ(setups[0]["rt"].get<double>(), 0.0) << "clocks count from the set-up frame";
  EXPECT_EQ(setups[0]["frame"], 0);

  // A second launch without --level reads back what the first one left on disk.
  auto prefs = testsupport::Run({FILCH_EXE, "--data-dir", d.File("data"), "--dump-prefs"});
  EXPECT_EQ(nlohmann::json::parse(prefs.out)["TotalUnlockedLevel_Mode0"], 2) << "raised as for a player who got there";
}

// Returns the raw text, so two dumps can be compared whole. The exit code is not looked at here.
std::string DumpPrefs(const std::string& data) {
  return testsupport::Run({FILCH_EXE, "--data-dir", data, "--dump-prefs"}).out;
}

// The two levels fail in different ways: 99999 has no file, while 3 parses but has no level map.
// Both must end with exit code 1, where a malformed option value gives 2.
TEST(LevelOption, ALevelThatDoesNotLoadIsADataErrorAndStoresNothing) {
  FixtureAssets assets;
  for (const char* level : {"Mode0:99999", "Mode0:3"}) {
    SCOPED_TRACE(level);
    testsupport::TempDir d;
    // A player who has reached level 2, and so has an IQ already.
    ASSERT_EQ(testsupport::Run({FILCH_EXE, "--headless", "--assets", assets.dir.path(), "--data-dir", d.File("data"),
                                "--level", "Mode0:2", "--run-for", "0.1"})
                  .exitCode,
              0);
    // Taken after the seeding run and compared as a whole afterwards, so a change to any
    // preference shows, not just to the unlocked count.
    const std::string before = DumpPrefs(d.File("data"));
    auto r = testsupport::Run({FILCH_EXE, "--headless", "--assets", assets.dir.path(), "--data-dir", d.File("data"),
                               "--level", level, "--run-for", "1"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(std::string("--level ") + level + ": that level cannot be loaded"), std::string::npos) << r.err;
    EXPECT_EQ(DumpPrefs(d.File("data")), before);
  }
  // On a new store neither the unlocked count nor a starting IQ is written either.
  testsupport::TempDir fresh;
  auto r = testsupport::Run({FILCH_EXE, "--headless", "--assets", assets.dir.path(), "--data-dir", fresh.File("data"),
                             "--level", "Mode0:99999", "--run-for", "1"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  auto prefs = nlohmann::json::parse(DumpPrefs(fresh.File("data")));
  EXPECT_FALSE(prefs.contains("TotalUnlockedLevel_Mode0")) << prefs;
  EXPECT_FALSE(prefs.contains("IQ")) << prefs;
  EXPECT_FALSE(prefs.contains("IQTest")) << prefs;
}

// Twelve launches compete for one data folder, each with a level of its own from 4 to 15. Which of
// them get to play is left to timing, so the expected count is worked out from the exit codes.
TEST(LevelOption, LaunchesAtOnceOnOneStoreKeepTheHighestLevelPlayed) {
  FixtureAssets assets;
  testsupport::TempDir d;
  for (int n = 4; n < 16; ++n)
    testsupport::WriteFile(assets.dir.File("levels/Mode0/Level " + std::to_string(n) + ".json"), Level(std::to_string(n)));
  ASSERT_EQ(testsupport::Run({FILCH_EXE, "--data-dir", d.File("data"), "--dump-prefs"}).exitCode, 0);
  // One game at a time keeps a data folder: a launch that finds it taken is refused cleanly, and
  // the count is the highest of the launches that played.
  std::vector<std::thread> runs;
  // Sized before the threads start: each one writes only its own element, so no lock is needed and
  // the vector never moves. The index is captured by value because the loop goes on changing it.
  std::vector<testsupport::ProcessResult> results(12);
  for (int i = 0; i < 12; ++i)
    runs.emplace_back([&, i] {
      results[static_cast<size_t>(i)] =
          testsupport::Run({FILCH_EXE, "--headless", "--assets", assets.dir.path(), "--data-dir", d.File("data"),
                            "--level", "Mode0:" + std::to_string(4 + i), "--run-for", "0.2"});
    });
  // The results may be read only after every thread has been joined.
  for (auto& t : runs) t.join();
  int highest = 0;
  for (int i = 0; i < 12; ++i) {
    const auto& r = results[static_cast<size_t>(i)];
    if (r.exitCode == 0) {
      // Launch i played level 4 + i, so i = 11 stands for level 15. If level 9 plays and then
      // level 6, the stored count must stay at 9.
      highest = std::max(highest, 4 + i);
    } else {
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("another game is already using the data folder"), std::string::npos) << r.err;
    }
  }
  // At least one launch must have played; otherwise the comparison below would have no level to
  // check.
  ASSERT_GT(highest, 0);
  EXPECT_EQ(nlohmann::json::parse(DumpPrefs(d.File("data")))["TotalUnlockedLevel_Mode0"], highest);
}

// In order: an unknown mode, no number, a number below 1, a number that is not one, and an empty
// mode.
TEST(LevelOption, BadValuesAreUsageErrors) {
  for (const char* v : {"Mode4:1", "Mode0", "Mode0:0", "Mode0:x", ":3"}) {
    auto r = testsupport::Run({FILCH_EXE, "--headless", "--run-for", "1", "--level", v});
    EXPECT_EQ(r.exitCode, 2) << v;
    EXPECT_NE(r.err.find("--level needs"), std::string::npos) << r.err;
  }
}

}  // namespace
