// The HUD over a level, played through the real executable: what it shows, retry, skip without
// an advert, and levels whose hint the HUD cannot show.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::TempDir;

// Adds queries on the first "ui" record to the shared run result. Both methods read `dumps.at(0)`,
// which throws if the script never dumped the UI, so a test that calls them needs a dump in its
// script, and later dumps are ignored.
struct Played : testsupport::Played {
  // The first UI dump's label texts by path, and its buttons' calls.
  std::string Label(const std::string& path) const {
    // The records need a name here: a range-for over `Records("ui").at(0)["labels"]` would leave
    // the temporary destroyed while the loop still reads from it.
    const auto dumps = Records("ui");
    for (const auto& l : dumps.at(0)["labels"])
      if (l["path"] == path) return l["text"];
    // A marker instead of an empty string keeps a label that is absent apart from one that is
    // present without text, and it shows in the failure message.
    return "<none>";
  }
  // Flattens the buttons in dump order. A button with two calls gives two entries, and one with no
  // calls gives none.
  std::vector<std::string> Buttons() const {
    std::vector<std::string> calls;
    const auto dumps = Records("ui");
    for (const auto& b : dumps.at(0)["buttons"])
      for (const auto& c : b["calls"]) calls.push_back(c);
    return calls;
  }
};

// Each call plays in a TempDir of its own, so progress and hints stored by one run never reach the
// next. A test that needs a restart on the same data cannot use this helper.
Played Play(const std::string& level, const std::string& script, std::vector<std::string> extra = {},
            const std::string& assets = testsupport::AssetsDir()) {
  TempDir d;
  extra.insert(extra.begin(), {"--assets", assets, "--level", level});
  // The base part is filled by aggregate initialisation, which works only while Played declares no
  // constructor of its own.
  return Played{testsupport::PlayGame(d, script, extra)};
}

const std::string kTitle = "Canvas/Panels/GameUI/Bar/Title";
const std::string kCount = "Canvas/Panels/GameUI/Bar/Hint/Count";

TEST(GameUI, ShowsTheLevelTitleInTheLanguageTheHintsHeldAndEveryButton) {
  struct Case {
    std::string lang, title;
  };
  for (const Case& c : {Case{"en", "Level 1"}, Case{"ar", "المستوى 1"}, Case{"jp", "ステージ 1"}, Case{"cn", "第1关"}}) {
    // The dump has to come before the quit, since the title, the count and the buttons are all
    // read from it.
    auto p = Play("Mode0:1", "{\"at\": 0.5, \"dump\": \"ui\"}\n{\"at\": 0.6, \"quit\": true}\n", {"--lang", c.lang});
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    EXPECT_EQ(p.Records("ui").at(0)["panels"], nlohmann::json::array({"GameUI"}));
    EXPECT_EQ(p.Label(kTitle), c.title) << c.lang;
    EXPECT_EQ(p.Label(kCount), "1") << "a new player holds one hint";
    // The whole list is compared, so a button added to the HUD or moved within it fails here too.
    EXPECT_EQ(p.Buttons(), (std::vector<std::string>{"GameUI.ToHome", "GameUI.OpenPause", "GameUI.Retry", "GameUI.Hint",
                                                     "GameUI.Skip"}));
  }
}

TEST(GameUI, RetrySetsTheLevelUpAgain) {
  // The tap comes at 0.5 s and the dump at 1.0 s, which leaves the fresh level half a second to
  // bring its HUD back.
  auto p = Play("Mode0:3", R"({"at": 0.5, "tap": {"button": "GameUI.Retry"}}
{"at": 1.0, "dump": "ui"}
{"at": 1.1, "quit": true}
)");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  auto setups = p.Records("level_setup");
  // The first setup is the one from `--level`; the second, at index 1, is the retry's.
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[1]["level"], 3);
  EXPECT_EQ(setups[1]["mode"], "Mode0");
  EXPECT_EQ(p.Label(kTitle), "Level 3") << "the HUD is back over the fresh level";
}

TEST(GameUI, RetryDuringTheWinSequenceDoesNothing) {
  // The level's own winning moves; the outcome comes at about 3.3 s and the HUD hands over a
  // second later, so the tap lands while the HUD still shows.
  std::string script = testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/Level 1.win.jsonl");
  // Cuts off the recorded quit at 6 s and whatever follows it, so that the tap and an earlier quit
  // can take its place. If the recording's quit line is ever written differently, `find` returns
  // npos, `substr` keeps the whole script, and the new lines land behind the old quit.
  script = script.substr(0, script.find("{\"at\": 6, \"quit\""));
  script += "{\"at\": 3.8, \"tap\": {\"button\": \"GameUI.Retry\"}}\n{\"at\": 5, \"quit\": true}\n";
  auto p = Play("Mode0:1", script);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  auto outcomes = p.Records("level_outcome");
  ASSERT_EQ(outcomes.size(), 1u);
  // Asserted rather than expected: if the win came later than the tap, the checks below would be
  // about an ordinary retry.
  ASSERT_LT(outcomes[0]["rt"].get<double>(), 3.8) << "the tap must come after the win";
  EXPECT_EQ(p.Records("level_setup").size(), 1u) << "the won level is not set up again";
  auto closes = p.Records("panel_close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0]["panel"], "GameUI") << "the HUD still hands over to the result";
}

TEST(GameUI, SkipWithNoAdvertToShowLeavesTheLevelRunning) {
  // Two seconds pass between the tap and the dump, so an outcome that followed the skip with a
  // short delay would still be in the trace.
  auto p = Play("Mode0:1", R"({"at": 0.5, "tap": {"button": "GameUI.Skip"}}
{"at": 2.5, "dump": "ui"}
{"at": 2.6, "quit": true}
)");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_TRUE(p.Records("level_outcome").empty());
  EXPECT_EQ(p.Label(kTitle), "Level 1");
}

// The build's assets with main level 1's hint taken away.
struct NoHintAssets {
  // Holds the changed tree, so the object has to outlive the runs that get its path as their
  // assets.
  TempDir dir;
  // Mirrors the assets with symlinks and makes real directories only on the way to the one file
  // that changes: the root, `levels` and `levels/Mode0`. Linking one of those whole would put the
  // edit below into the real assets.
  NoHintAssets() {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir()))
      if (entry.path().filename() != "levels")
        fs::create_directory_symlink(entry.path(), dir.File(entry.path().filename().string()));
    fs::create_directories(dir.File("levels"));
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir() + "/levels"))
      if (entry.path().filename() != "Mode0")
        fs::create_directory_symlink(entry.path(), dir.File("levels/" + entry.path().filename().string()));
    fs::create_directories(dir.File("levels/Mode0"));
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir() + "/levels/Mode0"))
      fs::create_symlink(entry.path(), dir.File("levels/Mode0/" + entry.path().filename().string()));
    std::string level = testsupport::ReadFile(testsupport::AssetsDir() + "/levels/Mode0/Level 1.json");
    std::string from = "\"hintType\": \"Text\"";
    size_t at = level.find(from);
    // ASSERT macros cannot be used in a constructor. If the text is not found, `replace` throws
    // for npos on the next line, so no unchanged level is played.
    EXPECT_NE(at, std::string::npos);
    level.replace(at, from.size(), "\"hintType\": \"NoHint\"");
    // The link has to go first, because writing through it would change the level in the shared
    // assets.
    fs::remove(dir.File("levels/Mode0/Level 1.json"));
    testsupport::WriteFile(dir.File("levels/Mode0/Level 1.json"), level);
  }
};

TEST(GameUI, NoHintButtonWhereTheLevelHasNoHintToShow) {
  NoHintAssets noHint;
  struct Case {
    std::string what, level, assets;
    bool hintButton;
  };
  for (const Case& c : {Case{"a level without a hint", "Mode0:1", noHint.dir.path(), false},
                        Case{"a text hint outside the main levels", "Mode1:1", testsupport::AssetsDir(), false},
                        Case{"a text hint of a main level", "Mode0:1", testsupport::AssetsDir(), true}}) {
    auto p = Play(c.level, "{\"at\": 0.5, \"dump\": \"ui\"}\n{\"at\": 0.6, \"quit\": true}\n", {}, c.assets);
    ASSERT_EQ(p.result.exitCode, 0) << c.what << ": " << p.result.err;
    auto calls = p.Buttons();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GameUI.Hint"), c.hintButton ? 1 : 0) << c.what;
    // Retry serves as the control: it shows that the HUD was up and dumped, so a missing Hint
    // button is not just an empty screen.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GameUI.Retry"), 1) << c.what;
  }
}

}  // namespace
