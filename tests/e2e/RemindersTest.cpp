// Reminders through the real executable: a trip to the background schedules the series out of the
// night hours, a later start reports those that came due, and a game opened from a reminder reports
// which one only when its extras name one.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using testsupport::Played;
using testsupport::TempDir;

Played Play(const TempDir& d, const std::string& clock, const std::string& script, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--clock", clock, "--seed", "5"});
  return testsupport::PlayGame(d, script, extra);
}

bool Logged(const Played& p, const std::string& part) { return p.Logged(part) > 0; }

// The level is on the main scene at once, where the reminder manager lives.
const std::vector<std::string> kMainScene = {"--level", "Mode0:1"};
const char* kPause = "{\"at\": 0.5, \"app\": \"pause\"}\n{\"at\": 1, \"app\": \"resume\"}\n{\"at\": 1.5, \"quit\": true}\n";

class Reminders : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(Reminders, ABackgroundTripLateAtNightSchedulesTheFirstForTenThirtyAndTheRestByDays) {
  TempDir d;
  const Played p = Play(d, "2024-03-05T23:30:00", kPause, kMainScene);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const auto scheduled = p.Records("notification");
  ASSERT_EQ(scheduled.size(), 4u) << p.result.err;
  const char* days[] = {"2024-03-06T10:30", "2024-03-06T23:30", "2024-03-08T23:30", "2024-03-10T23:30"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(scheduled[i]["id"], i);
    // The clock has run on by half a second of play.
    EXPECT_EQ(scheduled[i]["at"].get<std::string>().substr(0, 16), days[i]) << scheduled[i].dump();
    EXPECT_EQ(scheduled[i]["title"], "Filch");
    EXPECT_FALSE(scheduled[i]["text"].get<std::string>().empty());
  }
}

TEST_F(Reminders, BeforeEightTheFirstLandsInTheTenOClockHourWithItsMinutes) {
  TempDir d;
  const Played p = Play(d, "2024-03-05T07:59:00", kPause, kMainScene);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const auto scheduled = p.Records("notification");
  ASSERT_FALSE(scheduled.empty());
  EXPECT_EQ(scheduled[0]["at"].get<std::string>().substr(0, 16), "2024-03-05T10:59");
}

TEST_F(Reminders, TheNextTripCancelsTheSeriesAndAStartAfterTheirTimeReportsTheDueOnes) {
  TempDir d;
  ASSERT_EQ(Play(d, "2024-03-05T23:30:00", kPause, kMainScene).result.exitCode, 0);
  const Played later = Play(d, "2024-03-07T12:00:00", kPause, kMainScene);
  ASSERT_EQ(later.result.exitCode, 0) << later.result.err;
  EXPECT_TRUE(Logged(later, "notification 0 came due at 2024-03-06T10:30"));
  EXPECT_TRUE(Logged(later, "notification 1 came due at 2024-03-06T23:30"));
  EXPECT_FALSE(Logged(later, "notification 2 came due"));
  const auto records = later.Records("notification");
  // Only the two still waiting are cancelled; then the new series.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0], (nlohmann::json{{"rt", records[0]["rt"]}, {"t", records[0]["t"]}, {"frame", records[0]["frame"]},
                                        {"ev", "notification"}, {"id", 2}, {"cancel", true}}));
  EXPECT_EQ(records[1]["id"], 3);
  EXPECT_EQ(records[1]["cancel"], true);
  EXPECT_EQ(records[2]["at"].get<std::string>().substr(0, 16), "2024-03-07T14:00");
}

TEST_F(Reminders, OpenedFromAReminderReportsItOnlyWhenItsExtrasNameOne) {
  struct Case {
    std::string id;
    bool sent;
  } const cases[] = {{"2", true}, {"../x", false}, {"99", false}};
  for (const Case& c : cases) {
    TempDir d;
    // Events leave a second after they are logged: the run lasts long enough to see them.
    const Played p = Play(d, "2024-03-05T12:00:00", "{\"at\": 3, \"quit\": true}\n",
                          {"--level", "Mode0:1", "--launched-from-notification", c.id});
    ASSERT_EQ(p.result.exitCode, 0) << c.id << ": " << p.result.err;
    EXPECT_TRUE(Logged(p, "CHECK CLICK NOTI")) << c.id;
    EXPECT_TRUE(Logged(p, "OPEN_NOTI_" + c.id + "_" + c.id + " :: " + c.id)) << c.id;
    bool sent = false;
    for (const auto& l : p.trace) sent = sent || (l["ev"] == "analytics" && l["name"] == "CLICK_NOTIFICATION_" + c.id);
    EXPECT_EQ(sent, c.sent) << c.id;
    EXPECT_EQ(Logged(p, "no event sent"), !c.sent) << c.id;
  }
  TempDir d;
  const Played plain = Play(d, "2024-03-05T12:00:00", "{\"at\": 1.5, \"quit\": true}\n", kMainScene);
  EXPECT_TRUE(Logged(plain, "App was not open via notification"));
}

}  // namespace
