#include "game/level/LevelValidator.h"
#include "tests/game/level/LevelFixtures.h"

namespace {

std::string Problems(const std::vector<game::LevelProblem>& ps) {
  std::string s;
  for (const auto& p : ps) s += p.file + ": " + p.message + "\n";
  return s;
}

TEST(LevelValidator, AGoodFolderPassesAndAGapFails) {
  testsupport::TempDir d;
  for (int n : {1, 2, 3}) testsupport::WriteFile(d.File("levels/Mode1/Level " + std::to_string(n) + ".json"), leveltest::LevelJson("x"));
  int checked = 0;
  EXPECT_EQ(Problems(game::ValidateAllLevels(d.path(), &checked)), "");
  EXPECT_EQ(checked, 3);
  testsupport::WriteFile(d.File("levels/Mode1/Level 5.json"), leveltest::LevelJson("x"));
  EXPECT_NE(Problems(game::ValidateAllLevels(d.path())).find("Level 4 is missing before Level 5"), std::string::npos);
}

TEST(LevelValidator, BrokenLevelsAreNamedWithWhatIsWrong) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "L", "components": [{"type": "BrainQuizLevelMap"}], "children": [{"name": "P"}]}]})",
       "needs two children"},
      {R"({"objects": [{"name": "L", "components": [{"type": "BrainQuizLevelMap"}], "children": [
          {"name": "P", "children": [{"name": "Static"}, {"name": "Dynamic"}]}, {"name": "T"}]}]})",
       "needs the children \"Dynamic\" then \"Static\""},
      {R"({"objects": [{"name": "L", "components": [{"type": "BrainQuizLevelMap"}], "children": [
          {"name": "P", "children": [{"name": "Dynamic"}, {"name": "Static"}]}, {"name": "T"}]}]})",
       "no WinLoseController"},
      {R"({"objects": [{"name": "L"}]})", "no level map component"},
      {R"({"objects": [{"name": "L", "components": [{"type": "WinLoseController", "winAction": [{"target": "Nope", "call": "WinLoseController.OnWin"}]}]}]})",
       "dangling reference \"Nope\""},
      {R"({"objects": [{"name": "L", "layer": "Lava"}]})", "unknown layer"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("levels/Mode0/Level 1.json"), c.json);
    std::string ps = Problems(game::ValidateAllLevels(d.path()));
    EXPECT_NE(ps.find(c.expected), std::string::npos) << ps;
  }
}

TEST(LevelValidator, EveryShippedLevelPasses) {
  int checked = 0;
  auto problems = game::ValidateAllLevels(testsupport::AssetsDir(), &checked);
  EXPECT_EQ(Problems(problems), "");
  EXPECT_GT(checked, 0) << "no level files under " << testsupport::AssetsDir() << "/levels";
}

}  // namespace
