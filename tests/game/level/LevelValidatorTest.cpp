/*
 * Writes small level trees into temporary folders, runs game::ValidateAllLevels over them and
 * compares the problems it returns with what each case expects. Good input must give no problems
 * at all, while broken input must give a message holding a known fragment. LevelJson supplies a
 * whole, valid level, and its second argument adds a piece to it; the structural cases write their
 * JSON by hand. The last test runs the same check over the real assets folder.
 */
#include "game/level/LevelValidator.h"
#include "tests/game/level/LevelFixtures.h"

namespace {

// Joins the problems one per line, so a clean folder compares equal to "" and a failing comparison
// prints every problem found.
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
  // Leaves levels 1, 2, 3 and 5, so the hole is reported as level 4, named together with the level
  // that follows it.
  testsupport::WriteFile(d.File("levels/Mode1/Level 5.json"), leveltest::LevelJson("x"));
  EXPECT_NE(Problems(game::ValidateAllLevels(d.path())).find("Level 4 is missing before Level 5"), std::string::npos);
}

TEST(LevelValidator, AnAlternativeFolderMayHaveGapsButReplacesOnlyShippedLevels) {
  testsupport::TempDir d;
  for (int n : {1, 2, 3}) testsupport::WriteFile(d.File("levels/Mode0/Level " + std::to_string(n) + ".json"), leveltest::LevelJson("x"));
  // Level 2 stands alone here, with no Level 1 before it, and still passes because levels/Mode0
  // has a Level 2 to replace.
  testsupport::WriteFile(d.File("levels/Mode0Remote/Level 2.json"), leveltest::LevelJson("x"));
  EXPECT_EQ(Problems(game::ValidateAllLevels(d.path())), "");
  // Mode0 ends at 3, so 7 has nothing to replace. The exact comparison also shows that the absent
  // levels 1 to 6 of this folder are not reported.
  testsupport::WriteFile(d.File("levels/Mode0Remote2/Level 7.json"), leveltest::LevelJson("x"));
  EXPECT_EQ(Problems(game::ValidateAllLevels(d.path())),
            "levels/Mode0Remote2/Level 7.json: replaces no level: levels/Mode0/Level 7.json does not exist\n");
}

TEST(LevelValidator, BrokenLevelsAreNamedWithWhatIsWrong) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The first three rows each get one step further: one child instead of two, then two children
  // with the inner pair in the wrong order, then the right order but no controller.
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

TEST(LevelValidator, MoversThatCouldNeverMoveAreRejected) {
  using engine::Vec3;
  // The target paths are fixed to Level/Playfield/Static/<name>, so the piece resolves only when
  // it is placed there under that same name. fields is pasted straight after "speed": 1 and must
  // be empty or begin with a comma.
  auto mover = [](const std::string& name, const std::string& fields, Vec3 a, Vec3 b) {
    auto pos = [](Vec3 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", 0]"; };
    return R"({"name": ")" + name + R"(", "children": [
        {"name": "A", "position": )" + pos(a) + R"(}, {"name": "B", "position": )" + pos(b) + R"(},
        {"name": "T", "components": [{"type": "MoveObject", "targetObj": "Level/Playfield/Static/)" + name +
           R"(/T", "startPoint": "Level/Playfield/Static/)" + name + R"(/A", "endPoint": "Level/Playfield/Static/)" +
           name + R"(/B", "speed": 1)" + fields + "}]}]}";
  };
  // Only b.x is used. W1 has no position, so an x of 0 puts both tiles in one place.
  auto water = [](Vec3 b) {
    return R"({"name": "Water", "children": [{"name": "W1"}, {"name": "W2", "position": [)" + std::to_string(b.x) +
           R"(, 0, 0]}], "components": [{"type": "moveWater", "speed": 1, "obj1": "Level/Playfield/Static/Water/W1",
           "obj2": "Level/Playfield/Static/Water/W2"}]})";
  };
  // For the rotating rows, directions count from the target: (-1,-1) and (1,-1) differ and pass,
  // while (0,-1) and (0,-3) both point straight down and fail despite their different distances.
  struct Case {
    std::string extra;
    const char* expected;  // empty: passes
  } cases[] = {
      {mover("Rail", "", {0, 0, 0}, {1, 0, 0}), ""},
      {mover("Rail", R"(, "LoopMove": true)", {1, 2, 0}, {1, 2, 0}), "startPoint and endPoint are one place"},
      {mover("Swing", R"(, "rotate": true)", {-1, -1, 0}, {1, -1, 0}), ""},
      {mover("Swing", R"(, "rotate": true)", {0, -1, 0}, {0, -3, 0}), "points the same way at both ends"},
      {mover("Swing", R"(, "rotate": true)", {0, 0, 0}, {1, -1, 0}), "has a point on its target"},
      {R"({"name": "Loose", "components": [{"type": "MoveObject", "speed": 1}]})", "needs targetObj, startPoint and endPoint"},
      {water({2, 0, 0}), ""},
      {water({0, 0, 0}), "two tiles are in one place"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("levels/Mode0/Level 1.json"), leveltest::LevelJson("x", c.extra));
    std::string found;
    for (const auto& p : game::ValidateAllLevels(d.path())) found += p.message + "\n";
    // An empty expectation needs its own branch: find("") matches in any string, so the other
    // check would pass whatever was reported.
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(found, "") << c.extra;
    } else {
      EXPECT_NE(found.find(c.expected), std::string::npos) << found;
    }
  }
}

TEST(LevelValidator, EveryShippedLevelPasses) {
  int checked = 0;
  auto problems = game::ValidateAllLevels(testsupport::AssetsDir(), &checked);
  EXPECT_EQ(Problems(problems), "");
  // A wrong or empty assets path would also give no problems, so the count proves that something
  // was read.
  EXPECT_GT(checked, 0) << "no level files under " << testsupport::AssetsDir() << "/levels";
}

}  // namespace
