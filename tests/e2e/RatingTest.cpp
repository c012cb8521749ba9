// Rating through the real executable: finishing the rating level while "Rate" is 0 asks the store,
// which a desktop does not have, so the game's own panel asks; five stars lead to the store page,
// fewer to none, and either choice stops the prompts.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using testsupport::Played;
using testsupport::TempDir;

// Wins level 5 (the rating level by default), goes on, then does `after` from 8 s. No ad fills, so
// the run's first interstitial does not come between the win and the question.
Played Play(const TempDir& d, const std::string& after, std::vector<std::string> extra = {}) {
  std::string script = testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/Level 5.win.jsonl");
  script = script.substr(0, script.find("{\"at\": 8, \"quit\""));
  script += "{\"at\": 7.5, \"tap\": {\"button\": \"ResultPanel.Next\"}}\n{\"at\": 8, \"dump\": \"ui\"}\n" + after;
  extra.insert(extra.begin(), {"--dump-prefs", "--level", "Mode0:5", "--clock", "2024-03-05T12:00:00", "--ads", "nofill"});
  return testsupport::PlayGame(d, script, extra);
}

std::string Star(int i) {
  return "\"tap\": \"Canvas/Panels/RatePanel/Frame/Stars/Star" + std::to_string(i) + "\"";
}

bool Interactable(const nlohmann::json& dump, const std::string& path) {
  for (const auto& b : dump["buttons"])
    if (b["path"] == path) return b["interactable"];
  return false;
}

class Rating : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

const std::string kStore = "RATE: open https://play.google.com/store/apps/details?id=com.filch.game";

TEST_F(Rating, FiveStarsOpenTheStorePageOnceAndStopThePrompts) {
  TempDir d;
  const Played p = Play(d, "{\"at\": 8.5, " + Star(4) + "}\n{\"at\": 9, \"tap\": {\"button\": \"RatePanel.RateNow\"}}\n"
                           "{\"at\": 10, \"dump\": \"ui\"}\n{\"at\": 10.5, \"quit\": true}\n");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.Logged("RATE GG PLAY ERR: NOT_SUPPORTED"), 1);
  std::vector<int> levels;
  for (const auto& l : p.Records("level_setup")) levels.push_back(l["level"]);
  EXPECT_EQ(levels, (std::vector<int>{5, 6})) << "the next level is set up under the question";
  const auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"GameUI", "RatePanel"}));
  EXPECT_FALSE(Interactable(dumps[0], "Canvas/Panels/RatePanel/Frame/Rate")) << "no star chosen yet";
  EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"GameUI"}));
  EXPECT_EQ(p.Logged(kStore), 1);
  const auto opened = p.Records("open_url");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], kStore.substr(std::string("RATE: open ").size()));
  EXPECT_EQ(p.prefs.value("Rate", -1), 1);

  // The rating level again: no more prompts.
  const Played again = Play(d, "{\"at\": 9, \"dump\": \"ui\"}\n{\"at\": 9.5, \"quit\": true}\n");
  ASSERT_EQ(again.result.exitCode, 0) << again.result.err;
  EXPECT_EQ(again.Logged("RATE GG PLAY ERR"), 0);
  const auto later = again.Records("ui");
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.back()["panels"], nlohmann::json::array({"GameUI"}));
}

TEST_F(Rating, FewerStarsOpenNothingButStillCount) {
  TempDir d;
  const Played p = Play(d, "{\"at\": 8.5, " + Star(2) + "}\n{\"at\": 9, \"tap\": {\"button\": \"RatePanel.RateNow\"}}\n"
                           "{\"at\": 10, \"quit\": true}\n");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.Logged("RATE: open"), 0);
  EXPECT_EQ(p.prefs.value("Rate", -1), 1);
}

TEST_F(Rating, LaterLeavesTheQuestionForNextTime) {
  TempDir d;
  const Played p = Play(d, "{\"at\": 8.5, " + Star(4) + "}\n{\"at\": 9, \"tap\": {\"button\": \"RatePanel.Later\"}}\n"
                           "{\"at\": 10, \"quit\": true}\n");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.Logged("RATE: open"), 0);
  EXPECT_FALSE(p.prefs.contains("Rate"));
}

TEST_F(Rating, WithAStoreSheetTheStoreAsksAndTheGamesPanelStaysShut) {
  TempDir d;
  const Played p = Play(d, "{\"at\": 11, \"quit\": true}\n", {"--review", "sheet"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.Logged("review sheet shown"), 1);
  EXPECT_EQ(p.Logged("review sheet closed"), 1);
  EXPECT_EQ(p.Logged("RATE GG PLAY ERR"), 0);
  for (const auto& open : p.Records("panel_open")) EXPECT_NE(open["panel"], "RatePanel");
  EXPECT_FALSE(p.prefs.contains("Rate")) << "the store tells the game nothing";
}

}  // namespace
