// One level's loop as a player meets it, through the real executable: the HUD, a win and its panel
// paying the coins and showing the IQ, Next to the following level, a replay, a loss costing a heart
// and a retry with no heart left offering hearts.
#include "engine/storage/PrefStore.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Played;
using testsupport::TempDir;

// Plays a main level by one of its own scripts (without its quit; none: no moves), then `after`.
Played Play(const TempDir& d, const std::string& levelScript, const std::string& after, const std::string& level = "1",
            std::vector<std::string> extra = {}) {
  // The script's own quit would end the run before `after` gets its turn, so each line that
  // mentions "quit" is dropped. The test is a plain text match on the whole line. An empty
  // levelScript gives an empty stream and so no moves.
  std::string moves;
  std::istringstream lines(levelScript.empty() ? "" : testsupport::ReadFile(levelScript));
  for (std::string line; std::getline(lines, line);)
    if (line.find("\"quit\"") == std::string::npos) moves += line + "\n";
  // The shared options go in front of the caller's. The fixed clock and seed give each launch the
  // same start, so a second run on the same folder differs only by what the first one stored.
  extra.insert(extra.begin(),
               {"--dump-prefs", "--clock", "2024-03-05T12:00:00", "--seed", "7", "--level", "Mode0:" + level});
  return testsupport::PlayGame(d, moves + after, extra);
}

// Script("win.jsonl") gives tests/levels/Mode0/Level 1.win.jsonl; the level number is fixed at 1.
std::string Script(const char* name) { return testsupport::SourceDir() + "/tests/levels/Mode0/Level 1." + name; }

// Keeps trace order, so dumps[0] answers the first "dump" step of the script and dumps[1] the
// second.
std::vector<nlohmann::json> Dumps(const Played& p) {
  std::vector<nlohmann::json> out;
  for (const auto& line : p.trace)
    if (line["ev"] == "ui") out.push_back(line);
  return out;
}

// rfind at position 0 is a prefix test: only labels under Canvas/Panels/ are kept, and text
// elsewhere on the canvas cannot satisfy an expectation.
std::vector<std::string> Labels(const nlohmann::json& ui) {
  std::vector<std::string> out;
  for (const auto& l : ui["labels"])
    if (l["path"].get<std::string>().rfind("Canvas/Panels/", 0) == 0) out.push_back(l["text"]);
  return out;
}

// Repeats are kept, so a retry of level 1 reads {1, 1} and is told apart from a level set up once.
std::vector<int> LevelsSetUp(const Played& p) {
  std::vector<int> out;
  for (const auto& line : p.trace)
    if (line["ev"] == "level_setup") out.push_back(line["level"]);
  return out;
}

// Compares whole strings, so "Level 2" is not found in "Level 20".
bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class LevelLoop : public testing::Test {
 protected:
  // The clock and the stored times are written without a zone. The zone is fixed before each test
  // starts a game, and tzset makes the C library take it up in this process too.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

// Play has removed the script's quit, so these steps must supply one. The first dump catches the
// result panel, and the second comes 1.5 seconds after the tap, when the next level should be up.
const char* kNextAndLook =
    "{\"at\": 7, \"dump\": \"ui\"}\n"
    "{\"at\": 7.5, \"tap\": {\"button\": \"ResultPanel.Next\"}}\n"
    "{\"at\": 9, \"dump\": \"ui\"}\n"
    "{\"at\": 9.5, \"quit\": true}\n";

// Both runs share one data folder, which is what makes the second a replay: 30 coins from the
// first win plus 2 gives 32. The default of -1 makes a missing key fail instead of passing for a
// real count.
TEST_F(LevelLoop, AFirstWinPaysThirtyShowsTheNewIQAndNextSetsUpLevelTwoAReplayPaysTwo) {
  TempDir d;
  const Played first = Play(d, Script("win.jsonl"), kNextAndLook);
  ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
  EXPECT_EQ(first.prefs.value("Coin", -1), 30);
  EXPECT_EQ(first.prefs.value("TotalUnlockedLevel_Mode0", -1), 2);
  EXPECT_EQ(LevelsSetUp(first), (std::vector<int>{1, 2}));

  const auto dumps = Dumps(first);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"ResultPanel"}));
  // The stored IQ's shortest text (as --dump-prefs prints the float) cut to two decimals, without
  // trailing zeros.
  std::string iq = first.prefs["IQ"].dump();
  // "87.459" has its dot at 2 and is cut to five characters, "87.45", without rounding. "90.0"
  // loses its zero and then its dot to become "90". Text with no dot skips the block, so "100"
  // keeps its zeros.
  if (const size_t dot = iq.find('.'); dot != std::string::npos) {
    // Without the min, resize would lengthen a short text such as "87.5" with a null character.
    iq.resize(std::min(iq.size(), dot + 3));
    while (iq.back() == '0') iq.pop_back();
    if (iq.back() == '.') iq.pop_back();
  }
  EXPECT_TRUE(Has(Labels(dumps[0]), "IQ: " + iq)) << dumps[0]["labels"].dump();
  EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"GameUI"}));
  EXPECT_TRUE(Has(Labels(dumps[1]), "Level 2"));

  const Played replay = Play(d, Script("win.jsonl"), kNextAndLook);
  ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
  EXPECT_EQ(replay.prefs.value("Coin", -1), 32);
}

TEST_F(LevelLoop, ALossOpensTheNumberedLosePanelAndCostsAHeartRetryWithNoneLeftOffersHearts) {
  TempDir d;
  // Same timing as kNextAndLook, but the tap goes to the lose panel's Retry.
  const char* retryAndLook =
      "{\"at\": 7, \"dump\": \"ui\"}\n"
      "{\"at\": 7.5, \"tap\": {\"button\": \"ResultPanelFail.Retry\"}}\n"
      "{\"at\": 9, \"dump\": \"ui\"}\n"
      "{\"at\": 9.5, \"quit\": true}\n";
  const Played lost = Play(d, Script("lose.jsonl"), retryAndLook);
  ASSERT_EQ(lost.result.exitCode, 0) << lost.result.err;
  EXPECT_EQ(lost.prefs.value("Heart", -1), 4);
  EXPECT_TRUE(lost.prefs.contains("LastDieTime"));
  auto dumps = Dumps(lost);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"ResultPanelFail"}));
  EXPECT_TRUE(Has(Labels(dumps[0]), "Level 001")) << dumps[0]["labels"].dump();
  EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"GameUI"})) << "a heart left: the level again";
  EXPECT_EQ(LevelsSetUp(lost), (std::vector<int>{1, 1}));

  {
    // The braces end `store` before the second run opens the same file. LastDieTime equals the
    // --clock value, so no time has passed since the last loss when that run starts, and its own
    // loss takes the one heart to 0.
    auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
    ASSERT_NE(store, nullptr);
    store->SetInt("Heart", 1);
    store->SetString("LastDieTime", "2024-03-05T12:00:00");
  }
  const Played last = Play(d, Script("lose.jsonl"), retryAndLook);
  ASSERT_EQ(last.result.exitCode, 0) << last.result.err;
  EXPECT_EQ(last.prefs.value("Heart", -1), 0);
  dumps = Dumps(last);
  ASSERT_EQ(dumps.size(), 2u);
  // The heart panel opens over the lose panel, which stays; the single set-up checked below shows
  // that Retry started nothing.
  EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"ResultPanelFail", "HeartPanel"}));
  EXPECT_EQ(LevelsSetUp(last), std::vector<int>{1}) << "no heart: no level";
}

// An empty script name means no moves are played on level 5. The game's time stands still while
// the hint panel is open, yet the script's later steps must still arrive, or the tap on Close at
// 2.5 would never come.
TEST_F(LevelLoop, TheHintButtonSpendsTheNewPlayersHintOnTheLevelsOwnTextInTheChosenLanguage) {
  TempDir d;
  const Played p = Play(d, "",
                        "{\"at\": 1, \"tap\": {\"button\": \"GameUI.Hint\"}}\n"
                        "{\"at\": 2, \"dump\": \"ui\"}\n"
                        "{\"at\": 2.5, \"tap\": {\"button\": \"HintPanel.Close\"}}\n"
                        "{\"at\": 3.5, \"dump\": \"ui\"}\n"
                        "{\"at\": 4, \"quit\": true}\n",
                        "5", {"--lang", "ar"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.prefs.value("Hint", -1), 0);
  const auto dumps = Dumps(p);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"GameUI", "HintPanel"}));
  EXPECT_EQ(dumps[0]["timeScale"], 0.0);
  // The expected text is read from the locale file itself, so a reworded translation does not
  // break the test.
  const auto vocabulary = nlohmann::json::parse(testsupport::ReadFile(testsupport::SourceDir() + "/assets/locales/ar.json"));
  EXPECT_TRUE(Has(Labels(dumps[0]), vocabulary["entries"]["/Hint/Level5"].get<std::string>()));
  EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"GameUI"}));
  EXPECT_EQ(dumps[1]["timeScale"], 1.0);
}

}  // namespace
