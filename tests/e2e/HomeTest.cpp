// The home screen as a player meets it, through the real executable: the first start, the play
// button, the quit offer, the side modes' doors, the midnight countdown, the wheel's notice and the
// offer of a newly opened mode.
#include "engine/storage/PrefStore.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// The home screen is up by then: the loading scene's 2.4 s and the controller's 1.5 s.
constexpr double kHome = 4.5;

using testsupport::At;
using testsupport::Played;

// Takes the caller's TempDir, so a test can seed the stored values before the run or play twice on
// the same data. The game's clock starts at noon on 5 March 2024 in each run.
Played Filch(const TempDir& d, const std::string& script, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--clock", "2024-03-05T12:00:00"});
  return testsupport::PlayGame(d, script, extra);
}

// Writes straight into the preference file in the game's data directory, so it must be called
// before Filch on the same TempDir. A failed ASSERT returns from this function only; the calling
// test goes on.
void Seed(const TempDir& d, const std::function<void(engine::PrefStore&)>& fill) {
  std::filesystem::create_directories(d.File("data"));
  auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
  ASSERT_NE(store, nullptr);
  fill(*store);
}

// The labels of one dump, by path.
std::map<std::string, std::string> Labels(const nlohmann::json& ui) {
  // Reading a missing path from the map with `[]` gives an empty string, so tests for a hidden
  // label use `count` instead.
  std::map<std::string, std::string> out;
  for (const auto& l : ui["labels"]) out[l["path"]] = l["text"];
  return out;
}

const char* kPlay = "\"tap\": {\"button\": \"Home.PlayNow\"}";
const char* kDump = "\"dump\": \"ui\"";

class Home : public testing::Test {
 protected:
  // The game inherits this environment, so the clock times in the scripts and the stored times are
  // read in one zone whatever the machine is set to. `tzset` makes the test process itself take up
  // the change.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(Home, ANewPlayerSeesTheLoadingScreenThenLevelOneAndADoubleTapStartsItOnce) {
  TempDir d;
  // The taps land at 4.7 and 4.75 s, and the run goes on to 6.5 s so that a second level start
  // would still be recorded.
  const Played r = Filch(d, At(kHome, kDump) + At(kHome + 0.2, kPlay) + At(kHome + 0.25, kPlay) + At(kHome + 2, "\"quit\": true"));
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  const auto scenes = r.Records("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "Loading");
  EXPECT_EQ(scenes[1]["name"], "Main");
  const auto dumps = r.Records("ui");
  ASSERT_EQ(dumps.size(), 1u);
  // The home screen itself does not count as a panel, so the list is empty while nothing is open
  // over it.
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array());
  EXPECT_EQ(Labels(dumps[0])["Canvas/Home/Play/Label"], "Level 1");
  const auto setups = r.Records("level_setup");
  ASSERT_EQ(setups.size(), 1u) << "the second tap starts nothing";
  EXPECT_EQ(setups[0]["mode"], "Mode0");
  EXPECT_EQ(setups[0]["level"], 1);
}

TEST_F(Home, TheCaptionFollowsTheLanguage) {
  TempDir d;
  const Played r = Filch(d, At(kHome, kDump), {"--lang", "jp"});
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  const auto dumps = r.Records("ui");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Labels(dumps[0])["Canvas/Home/Play/Label"], "ステージ 1");
}

TEST_F(Home, BackAtHomeOffersToQuitAndItsConfirmEndsTheRun) {
  TempDir d;
  const Played r = Filch(d, At(kHome, "\"back\": true") + At(kHome + 0.5, kDump) +
                             At(kHome + 1.6, "\"tap\": {\"button\": \"QuitPanel.Quit\"}") + At(kHome + 5, kDump));
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  const auto dumps = r.Records("ui");
  ASSERT_EQ(dumps.size(), 1u) << "the run ended at the quit, before the last dump";
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"QuitPanel"}));
  // The quit is tapped at 6.1 s and the last trace line must come before 7.0 s, so the run has to
  // end within 0.9 s of the tap.
  EXPECT_LT(r.trace.back()["rt"].get<double>(), kHome + 2.5);
}

TEST_F(Home, ModeButtonsOpenWithTheMainLevels) {
  struct Case {
    const char* name;
    int mainUnlocked;
    // The level the button would start next, not the number finished: with main level 16 open, 10
    // starts level 10, while 11 means that the first ten are done and brings the message.
    int modeUnlocked;
    const char* caption;  // on the Mode1 button
    int levelStarted;     // 0: none, a message instead
    const char* message;
  };
  const Case cases[] = {
      {"locked", 15, 1, "From level 16", 0, "Reach level 16 to unlock this mode!"},
      {"just open", 16, 1, "REDER OROZE", 1, nullptr},
      {"last of its band", 16, 10, "REDER OROZE", 10, nullptr},
      // Main level 16 opens the first ten; the mode holds more than that.
      {"band finished", 16, 11, "REDER OROZE", 0, "Keep playing the main levels to unlock more!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    Seed(d, [&](engine::PrefStore& s) {
      s.SetInt("TotalUnlockedLevel_Mode0", c.mainUnlocked);
      s.SetInt("TotalUnlockedLevel_Mode1", c.modeUnlocked);
    });
    // The first dump, before the tap, gives the caption; the second, a second after the tap, shows
    // the message if there is one. The tap goes by path, so one script serves locked and open
    // buttons alike.
    const Played r = Filch(d, At(kHome, kDump) + At(kHome + 0.2, "\"tap\": \"Canvas/Home/Modes/Mode1\"") +
                               At(kHome + 1.2, kDump));
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    const auto dumps = r.Records("ui");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Labels(dumps[0])["Canvas/Home/Modes/Mode1/Caption"], c.caption);
    const auto setups = r.Records("level_setup");
    if (c.levelStarted == 0) {
      EXPECT_TRUE(setups.empty());
      EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"MessagePanel"}));
      EXPECT_EQ(Labels(dumps[1])["Canvas/Panels/MessagePanel/Frame/Message"], c.message);
    } else {
      ASSERT_EQ(setups.size(), 1u);
      EXPECT_EQ(setups[0]["mode"], "Mode1");
      EXPECT_EQ(setups[0]["level"], c.levelStarted);
    }
  }
}

// Mode2 ships twenty levels: main level 26 opens the first ten, 31 the other ten, and the button
// plays on to the twentieth before it tells the player to keep playing the main levels.
TEST_F(Home, Mode2OpensItsTwentyLevelsTenAtATime) {
  // The pairs sit on both sides of each limit. With 11 stored, main level 26 brings the message
  // and 31 starts level 11; with 31 open, 20 still starts the last level and 21, one past the end,
  // brings the message.
  struct Case {
    const char* name;
    int mainUnlocked;
    int modeUnlocked;
    int levelStarted;  // 0: none, the message instead
    const char* message;
  };
  const char* keepPlaying = "Keep playing the main levels to unlock more!";
  const Case cases[] = {
      {"locked", 25, 1, 0, "Reach level 26 to unlock this mode!"},
      {"last of the first ten", 26, 10, 10, nullptr},
      {"first ten finished", 26, 11, 0, keepPlaying},
      {"second ten open", 31, 11, 11, nullptr},
      {"the last level", 31, 20, 20, nullptr},
      {"every level finished", 31, 21, 0, keepPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    Seed(d, [&](engine::PrefStore& s) {
      s.SetInt("TotalUnlockedLevel_Mode0", c.mainUnlocked);
      s.SetInt("TotalUnlockedLevel_Mode2", c.modeUnlocked);
    });
    // No dump is taken before the tap, so the only one, at index 0, already shows what the tap led
    // to.
    const Played r = Filch(d, At(kHome + 0.2, "\"tap\": \"Canvas/Home/Modes/Mode2\"") + At(kHome + 1.2, kDump));
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    const auto dumps = r.Records("ui");
    ASSERT_EQ(dumps.size(), 1u);
    const auto setups = r.Records("level_setup");
    if (c.levelStarted == 0) {
      EXPECT_TRUE(setups.empty());
      EXPECT_EQ(Labels(dumps[0])["Canvas/Panels/MessagePanel/Frame/Message"], c.message);
    } else {
      ASSERT_EQ(setups.size(), 1u);
      EXPECT_EQ(setups[0]["mode"], "Mode2");
      EXPECT_EQ(setups[0]["level"], c.levelStarted);
    }
  }
}

TEST_F(Home, TheCountdownReachesMidnightAndHides) {
  TempDir d;
  // Thirty seconds before midnight, set once home is up. The last dump comes 33 s later, at about
  // 00:00:03 on the next day.
  std::string script = At(kHome, "\"clock\": \"2024-03-05T23:59:30\"");
  // Eight dumps, from 4.75 to 6.5 s. At four a second, each countdown value is caught without the
  // test having to know when the seconds change.
  for (double t = kHome + 0.25; t < kHome + 2.1; t += 0.25) script += At(t, kDump);
  script += At(kHome + 33, kDump);
  const Played r = Filch(d, script);
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  const auto dumps = r.Records("ui");
  ASSERT_GE(dumps.size(), 2u);
  std::vector<std::string> shown;
  // Stops before the last dump, which is the one past midnight and is checked on its own below.
  for (size_t i = 0; i + 1 < dumps.size(); ++i) shown.push_back(Labels(dumps[i])["Canvas/Home/Gift/Countdown"]);
  // Searched for anywhere in the list, because the dump in which a value first appears is not
  // fixed.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "00:00:30"), shown.end()) << testing::PrintToString(shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "00:00:29"), shown.end()) << testing::PrintToString(shown);
  EXPECT_EQ(Labels(dumps.back()).count("Canvas/Home/Gift/Countdown"), 0u) << "past midnight it hides";
}

TEST_F(Home, TheWheelNoticeFollowsTheLastSpin) {
  struct Case {
    const char* lastSpin;  // null: never spun
    bool shown;
  };
  // Against the noon clock, the two readable times are 25 and 10 hours old. They also fall on the
  // day before and the same day, so these cases do not tell a 24-hour rule from a calendar-day
  // rule. A time that cannot be read counts like no spin at all.
  const Case cases[] = {{nullptr, true},
                        {"2024-03-04T11:00:00", true},
                        {"2024-03-05T02:00:00", false},
                        {"not a time", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastSpin ? c.lastSpin : "never");
    TempDir d;
    // Without a last spin nothing is seeded, so the run starts with no preference file, as for a
    // new player.
    if (c.lastSpin) Seed(d, [&](engine::PrefStore& s) { s.SetString("LastSpinTime", c.lastSpin); });
    const Played r = Filch(d, At(kHome, kDump));
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    const auto dumps = r.Records("ui");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Labels(dumps[0]).count("Canvas/Home/Spin/Notice/Mark"), c.shown ? 1u : 0u);
  }
}

// A first win of main level 15 opens Mode1: the win panel's Next offers it; a replay does not.
TEST_F(Home, AFirstFinishOfLevelFifteenOffersTheNewMode) {
  // Shared by both runs on purpose: the second is a replay only because the first stored its win
  // here.
  TempDir d;
  std::string moves;
  std::istringstream lines(testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/Level 15.win.jsonl"));
  // Drops the recording's quit lines, so the run lives on past the win for the advert, the Next
  // tap and the dump.
  for (std::string line; std::getline(lines, line);)
    if (line.find("\"quit\"") == std::string::npos) moves += line + "\n";
  // The run's first interstitial comes over the win panel; the player closes it.
  const std::string next = At(8.5, "\"ad\": \"close\"") + At(9, "\"tap\": {\"button\": \"ResultPanel.Next\"}") +
                           At(10.5, kDump);
  const Played first = Filch(d, moves + next + At(11, "\"tap\": {\"button\": \"NewChallengePanel.PlayNow\"}") +
                                 At(12, "\"quit\": true"), {"--level", "Mode0:15"});
  ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
  auto dumps = first.Records("ui");
  ASSERT_EQ(dumps.size(), 1u);
  // Only the last panel in the list is checked, so others may still be open with it.
  EXPECT_EQ(dumps[0]["panels"].back(), "NewChallengePanel");
  EXPECT_EQ(Labels(dumps[0])["Canvas/Panels/NewChallengePanel/Frame/ModeName"], "REDER OROZE");
  auto setups = first.Records("level_setup");
  // The first setup is main level 15 from `--level`; the second comes from the offer's PlayNow.
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[1]["mode"], "Mode1");
  EXPECT_EQ(setups[1]["level"], 1);

  // The same moves and the same Next tap, but no PlayNow tap, since no offer is expected this
  // time.
  const Played replay = Filch(d, moves + next + At(12, "\"quit\": true"), {"--level", "Mode0:15"});
  ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
  dumps = replay.Records("ui");
  ASSERT_EQ(dumps.size(), 1u);
  // With no offer in between, Next leads straight on to main level 16, and its HUD is the only
  // panel by the dump at 10.5 s.
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"GameUI"}));
  setups = replay.Records("level_setup");
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[1]["level"], 16);
}

}  // namespace
