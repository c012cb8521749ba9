// The desktop's reminders: kept in the player's store file across runs, reported once when they came
// due while the game was closed, and traced as they are scheduled and cancelled.
#include "engine/core/DateTime.h"
#include "engine/platform/Notifications.h"
#include "engine/storage/NotificationTable.h"
#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace {

using engine::DateTime;
using engine::DesktopNotifications;
using engine::LocalNotification;

// The result is dereferenced unchecked, so the text must parse, as "2024-03-05T23:30:00" does.
DateTime At(const char* text) { return *DateTime::ParseLocalText(text); }

// A test has its own directory, and calling Start again on it with a later time plays the next run
// of the game.
class DesktopNotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tests write local times, so a fixed zone gives them the same meaning on any machine;
    // tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  DesktopNotifications Start(const char* now) {
    return DesktopNotifications(engine::OpenNotificationTable(dir.File("prefs.sqlite")), At(now), std::nullopt);
  }
  testsupport::TempDir dir;
};

TEST_F(DesktopNotificationsTest, RemindersOutliveTheRunAndThoseDueAtTheNextStartAreReportedOnce) {
  {
    // The block ends this run: the object is destroyed before the next one opens the same file.
    DesktopNotifications kit = Start("2024-03-05T23:30:00");
    ASSERT_TRUE(kit.Schedule({0, At("2024-03-06T10:30:00"), "Filch", "first", {{"ParamKeyId", "0"}}}));
    ASSERT_TRUE(kit.Schedule({1, At("2024-03-06T23:30:00"), "Filch", "second", {}}));
    ASSERT_TRUE(kit.Schedule({2, At("2024-03-08T23:30:00"), "Filch", "third", {}}));
    // The same id again replaces the earlier one.
    ASSERT_TRUE(kit.Schedule({1, At("2024-03-07T09:00:00"), "Filch", "second again", {}}));
  }
  {
    DesktopNotifications kit = Start("2024-03-07T12:00:00");
    // At noon on 7 March, id 0 (6 March 10:30) and the replaced id 1 (7 March 09:00) are due,
    // while id 2 (8 March) still waits. Had the first id 1 survived, there would be three.
    ASSERT_EQ(kit.delivered().size(), 2u);
    EXPECT_EQ(kit.delivered()[0].text, "first");
    EXPECT_EQ(kit.delivered()[0].extras.at("ParamKeyId"), "0");
    EXPECT_EQ(kit.delivered()[1].text, "second again");
    ASSERT_EQ(kit.Pending().size(), 1u);
    EXPECT_EQ(kit.Pending()[0].id, 2);
  }
  // One second later nothing new has come due, so anything reported here would be a repeat.
  DesktopNotifications again = Start("2024-03-07T12:00:01");
  EXPECT_TRUE(again.delivered().empty()) << "a reminder is shown once";
}

TEST_F(DesktopNotificationsTest, TheTableSharesThePreferenceFileWithoutDisturbingIt) {
  {
    auto prefs = engine::OpenSqlitePrefStore(dir.File("prefs.sqlite"));
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("Rate", 1);
    // Opened while the preference store is still open on the same file, with a preference written
    // before and another after the reminder.
    DesktopNotifications kit = Start("2024-03-05T12:00:00");
    ASSERT_TRUE(kit.Schedule({3, At("2024-03-10T12:00:00"), "Filch", "later", {}}));
    prefs->SetInt("Coin", 7);
  }
  // Both users of the file are gone by now, so these values are read back from the file itself.
  auto prefs = engine::OpenSqlitePrefStore(dir.File("prefs.sqlite"));
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetInt("Rate"), 1);
  EXPECT_EQ(prefs->GetInt("Coin"), 7);
  EXPECT_EQ(Start("2024-03-05T12:00:00").Pending().size(), 1u);
}

TEST_F(DesktopNotificationsTest, ScheduleAndCancelOfAPendingOneAreTraced) {
  storagetest::TraceCapture trace;
  DesktopNotifications kit = Start("2024-03-05T12:00:00");
  ASSERT_TRUE(kit.Schedule({0, At("2024-03-05T14:00:00"), "Filch", "come back", {}}));
  kit.Cancel(0);
  kit.Cancel(5);  // nothing scheduled: harmless, and nothing to record
  const auto lines = trace.Lines("notification");
  // One line for the schedule and one for the cancel of id 0; the cancel of id 5 adds none.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["id"], 0);
  EXPECT_EQ(lines[0]["at"], "2024-03-05T14:00:00");
  EXPECT_EQ(lines[0]["title"], "Filch");
  EXPECT_EQ(lines[0]["text"], "come back");
  // The clock and frame fields vary, so they are copied from the line itself. Comparing the whole
  // object also fails on an extra field, such as a title on a cancel.
  EXPECT_EQ(lines[1], (nlohmann::json{{"rt", lines[1]["rt"]}, {"t", lines[1]["t"]}, {"frame", lines[1]["frame"]},
                                      {"ev", "notification"}, {"id", 0}, {"cancel", true}}));
  EXPECT_TRUE(kit.Pending().empty());
}

TEST_F(DesktopNotificationsTest, AFileThatCannotHoldThemKeepsThemForTheRun) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Start opens it.
  std::ofstream(dir.File("prefs.sqlite")) << "not a database at all, but the preference store moves such files aside";
  // Capturing begins before Start, so errors raised while the file is opened are caught too.
  storagetest::TraceCapture trace;
  DesktopNotifications kit = Start("2024-03-05T12:00:00");
  // The caller still gets success and a pending reminder; the trouble with the file shows in the
  // trace's errors.
  EXPECT_TRUE(kit.Schedule({0, At("2024-03-05T14:00:00"), "Filch", "come back", {}}));
  EXPECT_EQ(kit.Pending().size(), 1u);
  EXPECT_FALSE(trace.Errors().empty());
}

}  // namespace
