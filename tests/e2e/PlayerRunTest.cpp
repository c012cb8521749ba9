// A whole first session as a player plays it, in one run of the real executable: the loading
// screen, home, level 1 won, Next, level 2 lost, retried, back home by the HUD, level selection,
// and level 2 again from its button.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// Where the panels' clips put each level's first frame after the tap that starts it: the moves of
// a level's own script count from there.
constexpr double kLevel1At = 5.216667;   // Home.PlayNow at 4.7
constexpr double kLevel2At = 13.7;       // ResultPanel.Next at 13.5

// A level's own script (without its quit), its times moved to start at `offset`.
std::string Moves(const char* file, double offset) {
  std::string out;
  std::istringstream lines(testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/" + file));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    nlohmann::json event = nlohmann::json::parse(line);
    if (event.contains("quit")) continue;
    event["at"] = event["at"].get<double>() + offset;
    out += event.dump() + "\n";
  }
  return out;
}

using testsupport::At;

std::map<std::string, std::string> Labels(const nlohmann::json& ui) {
  std::map<std::string, std::string> out;
  for (const auto& l : ui["labels"]) out[l["path"]] = l["text"];
  return out;
}

// What a step left in the trace, in order, so the sequence reads as the player's story.
std::string Step(const nlohmann::json& l) {
  const std::string ev = l["ev"];
  if (ev == "scene") return "scene " + l["name"].get<std::string>();
  if (ev == "panel_open") return "open " + l["panel"].get<std::string>();
  if (ev == "panel_close") return "close " + l["panel"].get<std::string>();
  if (ev == "level_setup") return "setup " + l["mode"].get<std::string>() + ":" + std::to_string(l["level"].get<int>());
  if (ev == "level_outcome")
    return l["result"].get<std::string>() + " " + l["mode"].get<std::string>() + ":" + std::to_string(l["level"].get<int>());
  if (ev == "ui") {
    std::string panels;
    for (const auto& p : l["panels"]) panels += (panels.empty() ? "" : ",") + p.get<std::string>();
    return "ui [" + panels + "]";
  }
  return "";
}

TEST(PlayerRun, HomeWinNextLoseRetryHomeSelectionAndLevelTwoAgain) {
  setenv("TZ", "UTC", 1);
  tzset();
  TempDir d;
  const std::string level2Button = "Canvas/Panels/SelectLevelPanel/Frame/Swipe/Pages/Page1/Level02";
  const std::string script = At(4.5, "\"dump\": \"ui\"") + At(4.7, "\"tap\": {\"button\": \"Home.PlayNow\"}") +
                             Moves("Level 1.win.jsonl", kLevel1At) + At(12.5, "\"dump\": \"ui\"") +
                             At(13.5, "\"tap\": {\"button\": \"ResultPanel.Next\"}") +
                             Moves("Level 2.lose.jsonl", kLevel2At) + At(22, "\"dump\": \"ui\"") +
                             At(22.2, "\"tap\": {\"button\": \"ResultPanelFail.Retry\"}") + At(24, "\"dump\": \"ui\"") +
                             At(24.2, "\"tap\": {\"button\": \"GameUI.ToHome\"}") + At(27, "\"dump\": \"ui\"") +
                             At(27.2, "\"tap\": {\"button\": \"Home.OnClickSelectLevel\"}") + At(29, "\"dump\": \"ui\"") +
                             At(29.2, "\"tap\": \"" + level2Button + "\"") + At(31, "\"dump\": \"ui\"") +
                             At(31.5, "\"quit\": true");
  testsupport::WriteFile(d.File("s.jsonl"), script);
  const auto result = testsupport::Run({FILCH_EXE, "--headless", "--data-dir", d.File("data"), "--script",
                                        d.File("s.jsonl"), "--trace", d.File("t.jsonl"), "--clock",
                                        "2024-03-05T12:00:00", "--seed", "7"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto trace = testsupport::ReadJsonLines(d.File("t.jsonl"));

  std::vector<std::string> steps;
  std::vector<nlohmann::json> dumps;
  for (const auto& l : trace) {
    const std::string s = Step(l);
    if (s.empty()) continue;
    steps.push_back(s);
    if (l["ev"] == "ui") dumps.push_back(l);
    if (l["ev"] == "level_setup" && l["level"] == 1) {
      EXPECT_NEAR(l["rt"].get<double>(), kLevel1At, 1e-3);
    }
  }
  // A panel that opens and one that closes on the same frame may be traced in either order.
  const std::vector<std::string> expected = {
      "scene Loading", "scene Main", "ui []",
      "setup Mode0:1", "open GameUI", "win Mode0:1", "close GameUI", "open ResultPanel", "ui [ResultPanel]",
      "setup Mode0:2", "open GameUI", "close ResultPanel", "lose Mode0:2", "open ResultPanelFail", "close GameUI",
      "ui [ResultPanelFail]",
      "setup Mode0:2", "open GameUI", "close ResultPanelFail", "ui [GameUI]",
      "close GameUI", "ui []",
      "open SelectLevelPanel", "ui [SelectLevelPanel]",
      "close SelectLevelPanel", "setup Mode0:2", "open GameUI", "ui [GameUI]"};
  EXPECT_EQ(steps, expected);

  ASSERT_EQ(dumps.size(), 7u);
  EXPECT_EQ(Labels(dumps[0])["Canvas/Home/Play/Label"], "Level 1");
  EXPECT_EQ(Labels(dumps[4])["Canvas/Home/Play/Label"], "Level 2") << "home offers the level after the won one";
  auto selection = Labels(dumps[5]);
  EXPECT_EQ(selection["Canvas/Panels/SelectLevelPanel/Frame/Chapter"], "Page 1");
  EXPECT_EQ(selection["Canvas/Panels/SelectLevelPanel/Frame/Swipe/Pages/Page1/Level01/Done/Number"], "1");
  EXPECT_EQ(selection[level2Button + "/Current/Number"], "2");
}

}  // namespace
