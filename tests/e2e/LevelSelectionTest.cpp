// Level selection as a player meets it, through the real executable: the page of the furthest level,
// the three looks, the swipe threshold, the pages wrapping at both ends, a locked level's message
// and a level with no heart left.
#include "engine/storage/PrefStore.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// 40 main levels (four pages of 12), the shipped ones repeated, so that 30 can be unlocked.
struct FortyLevels {
  TempDir dir;
  FortyLevels() {
    namespace fs = std::filesystem;
    const std::string assets = testsupport::AssetsDir();
    // Links the top-level entries, then those inside "levels", leaving out Mode0 each time.
    // "levels" and Mode0 become real folders, which can take forty entries without touching the
    // build's assets.
    for (const auto& entry : fs::directory_iterator(assets))
      if (entry.path().filename() != "levels")
        fs::create_directory_symlink(entry.path(), dir.File(entry.path().filename().string()));
    // Has to come before the second loop, whose links are placed inside "levels".
    fs::create_directories(dir.File("levels/Mode0"));
    for (const auto& entry : fs::directory_iterator(assets + "/levels"))
      if (entry.path().filename() != "Mode0")
        fs::create_directory_symlink(entry.path(), dir.File("levels/" + entry.path().filename().string()));
    // The sources repeat after 25: level 25 uses file 25, level 26 file 1 and level 40 file 15.
    for (int i = 1; i <= 40; ++i)
      fs::create_symlink(assets + "/levels/Mode0/Level " + std::to_string((i - 1) % 25 + 1) + ".json",
                         dir.File("levels/Mode0/Level " + std::to_string(i) + ".json"));
  }
};

// Must stay above kShown, which is built from it: constants in one file are initialised in the
// order they are written.
const std::string kFrame = "Canvas/Panels/SelectLevelPanel/Frame/";
const std::string kShown = kFrame + "Swipe/Pages/Page1/";  // the page in view; Page0 and Page2 wait either side

using testsupport::At;

// A horizontal drag across the gap between the second and third rows, where no button is pressed.
std::string Swipe(double t, int dx) {
  // dx is in the same units as the start point, and a negative one drags left: -140 ends at x 275.
  // The height stays at 847 throughout.
  return At(t, "\"drag\": {\"path\": [[415, 847], [" + std::to_string(415 + dx) +
                   ", 847]], \"seconds\": 0.3, \"screen\": true}");
}

// `dumps` repeats the "ui" lines of `trace` in their order, so the tests can index them by the
// script's dump steps.
struct Played {
  testsupport::ProcessResult result;
  std::vector<nlohmann::json> trace;
  std::vector<nlohmann::json> dumps;
};

// From the home screen with 30 main levels unlocked: opens level selection, then `after`.
Played Select(const std::string& after, int hearts = 5) {
  setenv("TZ", "UTC", 1);
  tzset();
  // Built on the first call and shared by later ones in the process, since the runs only read it.
  // The data folder is new for each call, so no run sees another's progress.
  static FortyLevels assets;
  TempDir d;
  // SQLite creates a missing database file but not its folder.
  std::filesystem::create_directories(d.File("data"));
  {
    // The inner block ends `store` before the game is launched on the same file.
    auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
    store->SetInt("TotalUnlockedLevel_Mode0", 30);
    store->SetInt("Heart", hearts);
  }
  testsupport::WriteFile(d.File("s.jsonl"), At(4.5, "\"tap\": {\"button\": \"Home.OnClickSelectLevel\"}") + after);
  // Braced initialisers are evaluated from left to right, so the game has finished before its
  // trace is read.
  Played p{testsupport::Run({FILCH_EXE, "--headless", "--assets", assets.dir.path(), "--data-dir", d.File("data"),
                             "--script", d.File("s.jsonl"), "--trace", d.File("t.jsonl"), "--clock",
                             "2024-03-05T12:00:00"}),
           testsupport::ReadJsonLines(d.File("t.jsonl")),
           {}};
  for (const auto& l : p.trace)
    if (l["ev"] == "ui") p.dumps.push_back(l);
  return p;
}

// Keyed by full path. Looking up a path that is missing gives an empty text, so the comparison
// fails with a readable difference.
std::map<std::string, std::string> Labels(const nlohmann::json& ui) {
  std::map<std::string, std::string> out;
  for (const auto& l : ui["labels"]) out[l["path"]] = l["text"];
  return out;
}

// Each button of the page in view as the player sees it: "25" done, "[30]" current, "lock".
std::vector<std::string> Page(const nlohmann::json& ui) {
  // A button's look is told from which number label it carries: one under Done, one under Current,
  // or neither for a locked level. Buttons of the waiting pages are passed over, and the rest keep
  // the dump's order.
  std::map<std::string, std::string> labels = Labels(ui);
  std::vector<std::string> out;
  for (const auto& b : ui["buttons"]) {
    const std::string path = b["path"];
    if (path.rfind(kShown, 0) != 0) continue;
    if (labels.count(path + "/Done/Number")) out.push_back(labels[path + "/Done/Number"]);
    else if (labels.count(path + "/Current/Number")) out.push_back("[" + labels[path + "/Current/Number"] + "]");
    else out.push_back("lock");
  }
  return out;
}

// With twelve levels to a page, level 30 falls on page (30 - 1) / 12 + 1 = 3, which holds 25 to
// 36: five done, the current one and six locked.
TEST(LevelSelection, OpensOnThePageOfTheFurthestLevelWithItsThreeLooks) {
  const Played r = Select(At(6, "\"dump\": \"ui\""));
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["panels"], nlohmann::json::array({"SelectLevelPanel"}));
  EXPECT_EQ(Labels(r.dumps[0])[kFrame + "Chapter"], "Page 3");
  EXPECT_EQ(Page(r.dumps[0]), (std::vector<std::string>{"25", "26", "27", "28", "29", "[30]", "lock", "lock", "lock",
                                                         "lock", "lock", "lock"}));
  EXPECT_EQ(Labels(r.dumps[0])[kFrame + "Play/Label"], "Level 30");
}

TEST(LevelSelection, ASwipePastTheThresholdTurnsThePageAndThePagesWrap) {
  // 0.8 world units is 153.6 canvas pixels on this camera.
  const Played r = Select(At(6, "\"dump\": \"ui\"") + Swipe(6.2, -140) + At(7.5, "\"dump\": \"ui\"") + Swipe(7.7, 140) +
                          At(9, "\"dump\": \"ui\"") + Swipe(9.2, -170) + At(10.5, "\"dump\": \"ui\"") +
                          Swipe(10.7, -170) + At(12, "\"dump\": \"ui\"") + Swipe(12.2, 170) +
                          At(13.5, "\"dump\": \"ui\"") + Swipe(13.7, 170) + At(15, "\"dump\": \"ui\""));
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  std::vector<std::string> chapters;
  for (const auto& ui : r.dumps) chapters.push_back(Labels(ui)[kFrame + "Chapter"]);
  // Drags of 140 either way fall short of 153.6 and leave page 3 in place. Those of 170 pass it:
  // two to the left go to 4 and wrap to 1, then two to the right wrap back to 4 and return to 3.
  EXPECT_EQ(chapters, (std::vector<std::string>{"Page 3", "Page 3", "Page 3", "Page 4", "Page 1", "Page 4", "Page 3"}));
  ASSERT_EQ(r.dumps.size(), 7u);
  // None is in brackets, because the current level, 30, is on another page.
  EXPECT_EQ(Page(r.dumps[4]), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(Page(r.dumps[3]), std::vector<std::string>(4, "lock")) << "37 to 40, the rest of the last page hidden";
  for (const auto& l : r.trace) EXPECT_NE(l["ev"], "level_setup") << "a swipe plays nothing";
}

// The taps land on page 3, whose first level is 25, so Level05 is 29 (done), Level06 is 30
// (current) and Level07 is 31 (locked). The locked case has five hearts, so a lack of hearts
// cannot be what stops it.
TEST(LevelSelection, ALockedLevelShowsTheMessageAndNoHeartOpensTheHeartPanel) {
  struct Case {
    const char* name;
    const char* button;
    int hearts;
    std::vector<std::string> panels;
  };
  const Case cases[] = {
      {"locked", "Level07", 5, {"SelectLevelPanel", "MessagePanel"}},
      {"done, no heart", "Level05", 0, {"SelectLevelPanel", "HeartPanel"}},
      {"current, no heart", "Level06", 0, {"SelectLevelPanel", "HeartPanel"}},
      {"done, a heart", "Level05", 1, {"GameUI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taps by full path because the waiting pages may have buttons of the same name.
    const Played r = Select(At(6, "\"tap\": \"" + kShown + c.button + "\"") + At(7.5, "\"dump\": \"ui\""), c.hearts);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["panels"], nlohmann::json(c.panels));
    // The last panel expected decides the rest: a level is set up exactly once when it is GameUI,
    // and not at all when a message or the heart panel opens instead.
    int setups = 0;
    for (const auto& l : r.trace) setups += l["ev"] == "level_setup" ? 1 : 0;
    EXPECT_EQ(setups, c.panels.back() == "GameUI" ? 1 : 0);
    if (c.panels.back() == "MessagePanel") {
      EXPECT_EQ(Labels(r.dumps[0])["Canvas/Panels/MessagePanel/Frame/Message"],
                "Keep playing the main levels to unlock more!");
    }
  }
}

}  // namespace
