// The lose panel says what caught the thief, in the player's language, through the real
// executable: each level's own losing script, then a look at the panel.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

const std::string kReason = "ResultPanelFail/Frame/Reason";

struct Lost {
  bool lost = false;
  std::vector<std::string> reasons;  // the reason label's text in each dump
};

// Plays the level's lose script without its quit, dumps the UI at the moment it would have quit.
Lost PlayLoss(const std::string& mode, int level, const std::string& lang) {
  TempDir d;
  const std::string script =
      testsupport::SourceDir() + "/tests/levels/" + mode + "/Level " + std::to_string(level) + ".lose.jsonl";
  std::string moves;
  double quitAt = 0;
  std::istringstream lines(testsupport::ReadFile(script));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"quit\"") == std::string::npos) {
      moves += line + "\n";
      continue;
    }
    quitAt = nlohmann::json::parse(line)["at"].get<double>();
  }
  moves += "{\"at\": " + std::to_string(quitAt) + ", \"dump\": \"ui\"}\n{\"at\": " + std::to_string(quitAt + 0.5) +
           ", \"quit\": true}\n";
  testsupport::WriteFile(d.File("s.jsonl"), moves);
  auto r = testsupport::Run({FILCH_EXE, "--headless", "--data-dir", d.File("data"), "--script", d.File("s.jsonl"),
                             "--trace", d.File("t.jsonl"), "--seed", "7", "--ads", "nofill", "--lang", lang,
                             "--level", mode + ":" + std::to_string(level)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Lost out;
  for (const auto& l : testsupport::ReadJsonLines(d.File("t.jsonl"))) {
    if (l["ev"] == "level_outcome" && l["result"] == "lose") out.lost = true;
    if (l["ev"] != "ui") continue;
    for (const auto& label : l["labels"]) {
      const std::string path = label["path"];
      if (path.size() >= kReason.size() && path.compare(path.size() - kReason.size(), kReason.size(), kReason) == 0)
        out.reasons.push_back(label["text"]);
    }
  }
  return out;
}

TEST(LoseReason, TheLosePanelSaysWhatCaughtTheThief) {
  struct Case {
    const char* mode;
    int level;
    const char* lang;
    const char* reason;
  };
  const Case cases[] = {
      {"Mode0", 1, "en", "The dog woke up!"},
      {"Mode0", 4, "en", "Not all the loot came home!"},  // the crown home without the second piece
      {"Mode0", 12, "jp", "レーザーに見つかった！"},
      {"Mode0", 13, "ru", "Вас задела пила!"},
      {"Mode1", 7, "en", "A saw got you!"},  // the rope
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " level " + std::to_string(c.level) + " in " + c.lang);
    const Lost lost = PlayLoss(c.mode, c.level, c.lang);
    EXPECT_TRUE(lost.lost);
    EXPECT_EQ(lost.reasons, std::vector<std::string>{c.reason});
  }
}

}  // namespace
