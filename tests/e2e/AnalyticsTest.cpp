// Analytics and remote configuration through the real executable: the events one session sends,
// and remote values served by a loopback server reaching the store, or not.
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

struct Session {
  testsupport::ProcessResult result;
  std::vector<nlohmann::json> trace;
  nlohmann::json prefs;

  std::vector<nlohmann::json> Records(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : trace)
      if (l["ev"] == ev) out.push_back(l);
    return out;
  }
  bool Logged(const std::string& level, const std::string& part) const {
    for (const auto& l : Records("log"))
      if (l["level"] == level && l["msg"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
};

Session Play(const TempDir& d, const std::string& script, std::vector<std::string> extra) {
  testsupport::WriteFile(d.File("s.jsonl"), script);
  // Extra arguments are added after these. The analytics outbox is written inside the data folder,
  // which is why the tests look for it under data/.
  std::vector<std::string> args = {FILCH_EXE, "--headless", "--data-dir", d.File("data"), "--level", "Mode0:1",
                                   "--script", d.File("s.jsonl"), "--trace", d.File("t.jsonl"),
                                   "--clock", "2024-03-05T12:00:00", "--seed", "1", "--dump-prefs"};
  args.insert(args.end(), extra.begin(), extra.end());
  Session r{testsupport::Run(args, 60), {}, {}};
  r.trace = testsupport::ReadJsonLines(d.File("t.jsonl"));
  // With exceptions off, output that is not JSON gives a discarded value instead of throwing, so a
  // failed run is reported by the exit code check that follows each call. Check that code before
  // reading the preferences.
  r.prefs = nlohmann::json::parse(r.result.out, nullptr, false);
  return r;
}

TEST(AnalyticsRun, OneSessionSendsExactlyItsEventsInOrder) {
  TempDir d;
  // Level 1 won by its solution, the next level set up, then a retry from the HUD.
  std::string script = testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/Level 1.win.jsonl");
  // The solution's own quit at 6 s would end the run before the taps at 7.5 and 9.5. The cut
  // matches exact text, so a new quit time in the solution file has to be repeated here.
  script = script.substr(0, script.find("{\"at\": 6, \"quit\""));
  // Guards the cut: what is left must still hold the moves that win the level.
  ASSERT_NE(script.find("drag"), std::string::npos);
  script += "{\"at\": 7.5, \"tap\": {\"button\": \"ResultPanel.Next\"}}\n"
            "{\"at\": 9.5, \"tap\": {\"button\": \"GameUI.Retry\"}}\n"
            "{\"at\": 12, \"quit\": true}\n";
  const Session r = Play(d, script, {});
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  std::vector<std::string> names;
  for (const auto& l : testsupport::ReadJsonLines(d.File("data/analytics.jsonl"))) {
    names.push_back(l["name"]);
    // Only the paid impression carries parameters (the banner's, shown 4 s after start).
    if (l["name"] == "ad_impression") EXPECT_EQ(l["params"]["ad_unit_name"], "banner");
    else EXPECT_EQ(l["params"], nlohmann::json::object());
    // The run starts at 12:00:00 and lasts 12 s, so every stamp falls within that one minute of
    // the game's clock, not the machine's.
    EXPECT_EQ(l["t"].get<std::string>().rfind("2024-03-05T12:00:", 0), 0u) << l["t"];
  }
  // LEVEL_0_002 comes twice because the next button sets level 2 up and the retry sets it up
  // again, the second time followed by the replay event.
  EXPECT_EQ(names, (std::vector<std::string>{"LEVEL_0_001", "ad_impression", "LEVEL_0_002", "LEVEL_0_002",
                                              "LEVEL_REPLAY_INGAME_002"}));
  // The trace must tell the same story as the outbox, in the same order, since other tests count
  // events from the trace alone.
  std::vector<std::string> traced;
  for (const auto& l : r.Records("analytics")) traced.push_back(l["name"]);
  EXPECT_EQ(traced, names);
}

TEST(AnalyticsRun, ServedRemoteValuesChangeThePacingListsAndTheRatingLevel) {
  testsupport::LoopbackHttpServer server;
  // Two details are deliberate. The space after "30," must be gone from the stored list, and the
  // rating level is served as the text "7" but stored as the number 7.
  server.Set("/config", {.body = R"({"AdSetting_time_normal": "30, 40,50,60,70", "AdSetting_play": "4,3,3,2,2",)"
                                 R"( "AdSetting_level": "5,20,40,80,120", "level_show_rate": "7"})"});
  TempDir d;
  const Session r = Play(d, "{\"at\": 3, \"quit\": true}\n", {"--remote-config", server.url("/config")});
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  EXPECT_EQ(server.requests("/config"), 1);
  EXPECT_EQ(r.prefs["AdSetting_time_normal"], "30,40,50,60,70");
  EXPECT_EQ(r.prefs["AdSetting_play"], "4,3,3,2,2");
  EXPECT_EQ(r.prefs["AdSetting_level"], "5,20,40,80,120");
  EXPECT_EQ(r.prefs["level_show_rate"], 7);
}

TEST(AnalyticsRun, OutOfRangeRemoteValuesChangeNothingAndAreLogged) {
  struct Row {
    const char* body;
    const char* logged;
  };
  // The first row pairs a bad list with a rating level that the test above shows is accepted by
  // itself. Neither may be stored, so one bad value discards the good one served with it.
  for (const Row& row : {Row{R"({"AdSetting_play": "0,0,0,0", "level_show_rate": "7"})", "\"AdSetting_play\""},
                         Row{R"({"level_remote2": "1"})", "\"level_remote2\""}}) {
    testsupport::LoopbackHttpServer server;
    server.Set("/config", {.body = row.body});
    TempDir d;
    const Session r = Play(d, "{\"at\": 3, \"quit\": true}\n", {"--remote-config", server.url("/config")});
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
      EXPECT_TRUE(r.Logged("error", row.logged)) << row.body;
    // All three keys are checked for both rows, including those a row does not serve.
    for (const char* key : {"AdSetting_play", "level_show_rate", "level_remote2"})
      EXPECT_FALSE(r.prefs.contains(key)) << row.body << ": " << key;
  }
}

TEST(AnalyticsRun, AServerThatNeverAnswersStallsNoFrame) {
  testsupport::LoopbackHttpServer server;
  server.Set("/config", {.neverAnswer = true});
  TempDir d;
  // The run length ends this run, since the script has no quit. The dump at 3.98 s is there to
  // leave a trace record close to the end.
  const Session r = Play(d, "{\"at\": 3.98, \"dump\": \"ui\"}\n", {"--remote-config", server.url("/config"), "--run-for", "4"});
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  EXPECT_EQ(server.requests("/config"), 1);
  // Every frame of the run came: 4 s at 60 frames a second (the dump near the end shows the last).
  int64_t last = 0;
  // The highest frame number in the trace stands for how far the run got. The dump falls at about
  // 3.98 * 60 = 238.8, and the bound below is 240 - 2 = 238.
  for (const auto& l : r.trace) last = std::max<int64_t>(last, l["frame"].get<int64_t>());
  EXPECT_GE(last, 4 * 60 - 2);
  // The run stops at 4 s, before the banner's impression can join the level start. A longer run
  // would change this count.
  EXPECT_EQ(testsupport::ReadJsonLines(d.File("data/analytics.jsonl")).size(), 1u) << "the level start still left";
}

}  // namespace
