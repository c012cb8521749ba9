// Reminders: the quiet-hours rule across time zones and daylight-saving nights, the check of a
// reminder's extras, and what a trip to the background schedules.
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Notifications.h"
#include "engine/storage/PrefStore.h"
#include "game/services/LocalNotificationManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

namespace {

using engine::DateTime;
using game::LocalNotificationManager;
using game::ReminderFireTime;
using game::ReminderIndex;

// The text must be a valid local time, as the result is dereferenced unchecked. Set the time zone
// before calling it.
DateTime At(const char* text) { return *DateTime::ParseLocalText(text); }

// Puts a time zone in force for one scope. The zone belongs to the whole process, so the
// destructor restores the old one, or UTC if TZ was not set. The old value is copied before
// setenv, which may invalidate the pointer from getenv, and tzset makes the C library read the
// change.
class Zone {
 public:
  explicit Zone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~Zone() {
    setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_ = "UTC";
};

// A reminder that would fire before ten in the morning gets the hour ten of that same day and
// keeps its minutes. So 23:30 plus 120 minutes is 01:30 and becomes 10:30, and 07:59 plus 120 is
// 09:59 and becomes 10:59. The hour has to be set on the local clock, not reached by adding hours,
// or a daylight-saving night would shift it.
TEST(ReminderFireTime, NightRemindersMoveToTenOClockLocalWithTheirMinutes) {
  struct Case {
    const char* tz;
    const char* now;
    int minutes;
    const char* fires;  // local
  } const cases[] = {
      {"UTC", "2024-03-05T23:30:00", 120, "2024-03-06T10:30:00"},
      {"UTC", "2024-03-05T07:59:00", 120, "2024-03-05T10:59:00"},
      {"UTC", "2024-03-05T08:00:00", 120, "2024-03-05T10:00:00"},   // lands at ten: left alone
      {"UTC", "2024-03-05T21:59:59", 120, "2024-03-05T23:59:59"},
      {"UTC", "2024-03-05T22:00:00", 120, "2024-03-06T10:00:00"},   // midnight is night
      {"UTC", "2024-03-05T23:30:00", 1440, "2024-03-06T23:30:00"},  // a day later, the same evening
      {"UTC", "2024-03-05T03:15:00", 4320, "2024-03-08T10:15:00"},
      {"Asia/Tokyo", "2024-03-05T23:30:00", 120, "2024-03-06T10:30:00"},
      // Clocks go back at 03:00 that night: two hours after 00:30 is 02:30 summer time, and adding
      // whole hours to it would land at 09:30 winter time.
      {"Europe/Berlin", "2024-10-27T00:30:00", 120, "2024-10-27T10:30:00"},
      // Clocks go forward at 02:00: two hours after 00:30 reads 03:30.
      {"Europe/Berlin", "2024-03-31T00:30:00", 120, "2024-03-31T10:30:00"},
      {"America/New_York", "2024-11-02T23:45:00", 120, "2024-11-03T10:45:00"},
  };
  // The zone is made first in each pass, so the parsing, the rule and the printed result use the
  // same one.
  for (const Case& c : cases) {
    Zone zone(c.tz);
    const DateTime fire = ReminderFireTime(At(c.now), std::chrono::minutes(c.minutes));
    EXPECT_EQ(fire.ToLocalText(), c.fires) << c.tz << " " << c.now << " + " << c.minutes << " min";
  }
}

// Only plain digits with a value from 0 to 7 pass; a leading zero is allowed, a sign or a space is
// not. The twenty nines do not fit in 64 bits and must be refused, not wrapped. The last key is
// built with its length so that the zero byte stays in it; code that stops at that byte would read
// a valid 2.
TEST(ReminderIndex, OnlyTheIndexOfAReminderIsTaken) {
  const std::map<std::string, std::optional<int32_t>> cases = {
      {"0", 0}, {"2", 2}, {"7", 7}, {"07", 7},
      {"8", std::nullopt}, {"99", std::nullopt}, {"-1", std::nullopt}, {"+2", std::nullopt},
      {"../x", std::nullopt}, {"", std::nullopt}, {"2x", std::nullopt}, {" 2", std::nullopt},
      {"99999999999999999999", std::nullopt}, {std::string("2\0", 2), std::nullopt},
  };
  for (const auto& [extra, index] : cases) EXPECT_EQ(ReminderIndex(extra), index) << "\"" << extra << "\"";
}

// The device's kit: keeps what is scheduled, and refuses a reminder as often as told.
class Kit final : public engine::NotificationsModule {
 public:
  std::map<int32_t, engine::LocalNotification> pending;
  // How many more times an id is refused. An id not listed starts at zero and is accepted at once.
  std::map<int32_t, int> refusals;
  std::string system = "Linux desktop";
  // The count is tested before it is lowered: with 1 the first call fails and the second succeeds,
  // with 2 both fail. A second reminder with the same id replaces the first.
  bool Schedule(const engine::LocalNotification& n) override {
    if (refusals[n.id]-- > 0) return false;
    pending[n.id] = n;
    return true;
  }
  void Cancel(int32_t id) override { pending.erase(id); }
  std::optional<std::map<std::string, std::string>> LaunchExtras() const override { return std::nullopt; }
  std::string SystemDescription() const override { return system; }
};

class RemindersTest : public testing::Test {
 protected:
  // Time and chance are fixed here: UTC, a clock that stands still at 23:30 and a seeded random
  // generator. The kit is adopted before the scene loads, so it is there when the manager comes to
  // life.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    engine::Random::SeedGlobal(7);
    // Held still: a slow run must not cross into the next second.
    engine::WallClock::SetRealTimeSource(+[] { return 0.0; });
    engine::WallClock::Set(At("2024-03-05T23:30:00"));
    kit = &e.AdoptModule(std::make_unique<Kit>());
    e.assetsDir = dir.path();
    // A scene with nothing but the manager, with short texts that the tests can find again in a
    // reminder.
    testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"objects": [
      {"name": "Managers", "components": [{"type": "LocalNotificationManager",
        "notiTexts": ["zero", "one", "two", "three"]}]}]})");
    e.SetBuildScenes({"scenes/Main.json"});
    ASSERT_TRUE(e.LoadScene(0));
    manager = LocalNotificationManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  // Members are destroyed in reverse order, so the store goes before the engine; the global
  // pointer is cleared here so that the engine cannot reach a dead store. The clock goes back to
  // system time for the tests that follow.
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
    engine::WallClock::SetRealTimeSource(nullptr);
    engine::WallClock::UseSystem();
  }
  engine::Engine e;
  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  Kit* kit = nullptr;
  LocalNotificationManager* manager = nullptr;
};

// The isAd flag marks a pause caused by an ad, which must leave no reminders. It is set back
// before the return, so that the next pause counts as a real one.
TEST_F(RemindersTest, ABackgroundTripSchedulesTheSeriesAndAnAdsTripNothing) {
  ASSERT_TRUE(engine::Instances::SetField("LocalNotificationManager", "isAd", true));
  e.SendApplicationPause(true);
  EXPECT_TRUE(kit->pending.empty());

  ASSERT_TRUE(engine::Instances::SetField("LocalNotificationManager", "isAd", false));
  e.SendApplicationPause(false);
  EXPECT_TRUE(kit->pending.empty()) << "coming back schedules nothing";
  e.SendApplicationPause(true);
  ASSERT_EQ(kit->pending.size(), 4u);
  // Counted from 23:30 on 5 March: two hours later is 01:30 and moves to 10:30, while one, three
  // and five days later keep the evening hour.
  const char* fires[] = {"2024-03-06T10:30:00", "2024-03-06T23:30:00", "2024-03-08T23:30:00", "2024-03-10T23:30:00"};
  const std::set<std::string> texts{"zero", "one", "two", "three"};
  for (int32_t id = 0; id < 4; ++id) {
    const engine::LocalNotification& n = kit->pending.at(id);
    EXPECT_EQ(n.fireAt.ToLocalText(), fires[id]);
    EXPECT_EQ(n.title, "Filch");
    EXPECT_EQ(n.extras.at("ParamKeyId"), std::to_string(id));
    EXPECT_EQ(n.extras.at("ParamKeyDate"), std::to_string(id));
    // One of the texts between two of the three emoji.
    bool found = false;
    for (const std::string& t : texts) found = found || n.text.find(t) != std::string::npos;
    EXPECT_TRUE(found) << n.text;
    // The longest text has five bytes, so more than six means that something was added around it.
    EXPECT_GT(n.text.size(), 6u);
  }
}

// The whole text must equal one of the four, so a single added character fails the test.
TEST_F(RemindersTest, OldSystemsGetTheTextsWithoutEmoji) {
  kit->system = "Android OS 5.1 / API-22";
  e.SendApplicationPause(true);
  ASSERT_EQ(kit->pending.size(), 4u);
  const std::set<std::string> texts{"zero", "one", "two", "three"};
  for (const auto& [id, n] : kit->pending) EXPECT_TRUE(texts.count(n.text)) << n.text;
}

// A reminder gets two attempts in all. Id 3 comes after the one given up, so its presence shows
// that the series did not stop there.
TEST_F(RemindersTest, ARefusedReminderIsTriedOnceMoreAndTheRestStillGoOn) {
  kit->refusals[1] = 1;  // refused once: the retry lands
  kit->refusals[2] = 2;  // refused twice: given up
  e.SendApplicationPause(true);
  EXPECT_EQ(kit->pending.count(1), 1u);
  EXPECT_EQ(kit->pending.count(2), 0u);
  EXPECT_EQ(kit->pending.count(3), 1u);
  EXPECT_EQ(kit->pending.count(0), 1u);
}

// The ids are reused, so there are still four and not eight. Noon plus two hours is daytime, and
// the first reminder stays at 14:00.
TEST_F(RemindersTest, AnotherTripReplacesTheSeries) {
  e.SendApplicationPause(true);
  engine::WallClock::Set(At("2024-03-06T12:00:00"));
  e.SendApplicationPause(true);
  ASSERT_EQ(kit->pending.size(), 4u);
  EXPECT_EQ(kit->pending.at(0).fireAt.ToLocalText(), "2024-03-06T14:00:00");
}

}  // namespace
