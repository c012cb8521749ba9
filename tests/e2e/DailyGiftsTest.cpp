// The daily gifts through the real executable: the calendar opened from the home screen, claimed on
// one day and the next with the device clock moved, across restarts, and with a clock sent back a
// year. Every claim pays its day's hints and moves the calendar on in the same stored change.
#include "engine/storage/PrefStore.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

constexpr double kHome = 4.5;  // the loading scene's 2.4 s and the controller's 1.5 s
const int kGifts[] = {1, 1, 2, 2, 3, 3, 5};

using testsupport::At;
using testsupport::Played;

Played Filch(const TempDir& d, const std::string& script, const std::string& clock = "2024-03-05T12:00:00",
             std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--dump-prefs", "--clock", clock});
  return testsupport::PlayGame(d, script, extra);
}

const std::string kOpen = "\"tap\": {\"button\": \"Home.OnClickDailyRewardBtn\"}";
const std::string kClaim = "\"tap\": {\"button\": \"DailyRewardManager.OnClickClaimBtn\"}";
const std::string kDump = "\"dump\": \"ui\"";
// A touch on the claim button whatever its state: a spent button takes it and does nothing.
const std::string kTouchClaim = "\"tap\": \"Canvas/Panels/UIDailyGiftPanel/Frame/Claim\"";

// Opens the calendar and claims today's gift, from `t` on.
std::string OpenAndClaim(double t) { return At(t, kOpen) + At(t + 0.8, kClaim); }

// Every stored value of one key, in order.
std::vector<nlohmann::json> Writes(const Played& p, const std::string& key) {
  std::vector<nlohmann::json> out;
  for (const auto& line : p.trace)
    if (line["ev"] == "pref_set" && line["key"] == key) out.push_back(line["value"]);
  return out;
}

std::vector<nlohmann::json> Dumps(const Played& p) {
  std::vector<nlohmann::json> out;
  for (const auto& line : p.trace)
    if (line["ev"] == "ui") out.push_back(line);
  return out;
}

const nlohmann::json* Button(const nlohmann::json& ui, const std::string& calls) {
  for (const auto& b : ui["buttons"])
    for (const auto& c : b["calls"])
      if (c == calls) return &b;
  return nullptr;
}

class DailyGifts : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(DailyGifts, AFreshStoresFirstClaimPaysDayOneAndASecondTheSameDayDoesNothing) {
  TempDir d;
  const Played p = Filch(d, At(kHome, kOpen) + At(kHome + 0.6, kDump) + At(kHome + 0.8, kClaim) +
                                At(kHome + 1.4, kTouchClaim) + At(kHome + 2.5, kDump));
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.prefs.value("CurrentDailyIndex", -1), 1);
  EXPECT_EQ(p.prefs.value("DayClaimed", -1), 1);
  EXPECT_EQ(p.prefs.value("Hint", -1), 1 + kGifts[0]) << "a new player's hint and day 1's";
  EXPECT_EQ(Writes(p, "CurrentDailyIndex").size(), 1u) << "the second tap claims nothing";
  EXPECT_EQ(Writes(p, "Hint").size(), 1u);
  EXPECT_EQ(p.prefs.value("LastDayLogin", ""), "2024-03-05T12:00:05");

  const std::vector<nlohmann::json> dumps = Dumps(p);
  ASSERT_EQ(dumps.size(), 2u);
  const nlohmann::json* before = Button(dumps[0], "DailyRewardManager.OnClickClaimBtn");
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE((*before)["interactable"].get<bool>());
  EXPECT_EQ(Button(dumps[0], "DailyRewardManager.OnClickX2RewardBtn"), nullptr) << "no doubling before a claim";
  const nlohmann::json* after = Button(dumps[1], "DailyRewardManager.OnClickClaimBtn");
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE((*after)["interactable"].get<bool>());
  EXPECT_NE(Button(dumps[1], "DailyRewardManager.OnClickX2RewardBtn"), nullptr) << "the doubling is offered";
  std::string countdown;
  for (const auto& l : dumps[1]["labels"])
    if (l["path"] == "Canvas/Panels/UIDailyGiftPanel/Frame/Claim/Countdown") countdown = l["text"];
  EXPECT_EQ(countdown, "11:59:54") << "to midnight";

  // Back later the same day: spent, and a touch on the button stores nothing.
  const Played later = Filch(d, At(kHome, kOpen) + At(kHome + 0.8, kTouchClaim) + At(kHome + 1.5, kDump),
                             "2024-03-05T23:00:00");
  ASSERT_EQ(later.result.exitCode, 0) << later.result.err;
  EXPECT_TRUE(Writes(later, "Hint").empty());
  EXPECT_TRUE(Writes(later, "CurrentDailyIndex").empty());
  const std::vector<nlohmann::json> laterDumps = Dumps(later);
  ASSERT_EQ(laterDumps.size(), 1u);
  const nlohmann::json* spent = Button(laterDumps[0], "DailyRewardManager.OnClickClaimBtn");
  ASSERT_NE(spent, nullptr);
  EXPECT_FALSE((*spent)["interactable"].get<bool>());
  EXPECT_EQ(Button(laterDumps[0], "DailyRewardManager.OnClickX2RewardBtn"), nullptr) << "no doubling after a restart";
}

TEST_F(DailyGifts, SevenDaysInARowWrapToDayOneAndCompleteTheWeek) {
  TempDir d;
  // One run per day, as a player comes back each day.
  int hints = 1;
  for (int day = 0; day < 7; ++day) {
    SCOPED_TRACE(day);
    const std::string clock = "2024-03-" + std::to_string(10 + day) + "T09:00:00";
    const Played p = Filch(d, OpenAndClaim(kHome) + At(kHome + 2, "\"quit\": true"), clock);
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    hints += kGifts[day];
    EXPECT_EQ(p.prefs.value("Hint", -1), hints);
    EXPECT_EQ(p.prefs.value("CurrentDailyIndex", -1), (day + 1) % 7);
    EXPECT_EQ(p.prefs.value("Complete7Day", 0), day == 6 ? 1 : 0);
    EXPECT_EQ(p.prefs.value("DayClaimed", -1), day + 1);
    for (const nlohmann::json& index : Writes(p, "CurrentDailyIndex")) {
      EXPECT_GE(index.get<int>(), 0);
      EXPECT_LE(index.get<int>(), 6);
    }
  }
  // The same day again: the week is spent until tomorrow.
  const Played again = Filch(d, At(kHome, kOpen) + At(kHome + 0.8, kTouchClaim) + At(kHome + 1.5, kDump),
                             "2024-03-16T20:00:00");
  ASSERT_EQ(again.result.exitCode, 0) << again.result.err;
  EXPECT_TRUE(Writes(again, "Hint").empty());
  const std::vector<nlohmann::json> dumps = Dumps(again);
  ASSERT_EQ(dumps.size(), 1u);
  const nlohmann::json* claim = Button(dumps[0], "DailyRewardManager.OnClickClaimBtn");
  ASSERT_NE(claim, nullptr);
  EXPECT_FALSE((*claim)["interactable"].get<bool>());
}

TEST_F(DailyGifts, ANewCycleOpenedWithoutAClaimStillOffersDayOneAfterARestartThatDay) {
  TempDir d;
  {
    std::filesystem::create_directories(d.File("data"));
    auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
    ASSERT_NE(store, nullptr);
    // A full week claimed yesterday.
    store->SetInt("CurrentDailyIndex", 0);
    store->SetInt("Complete7Day", 1);
    store->SetInt("DayClaimed", 7);
    store->SetString("LastDayLogin", "2024-03-04T18:00:00");
  }
  const Played look = Filch(d, At(kHome, kOpen) + At(kHome + 1, kDump), "2024-03-05T08:00:00");
  ASSERT_EQ(look.result.exitCode, 0) << look.result.err;
  EXPECT_TRUE(Writes(look, "LastDayLogin").empty()) << "opening the calendar stores nothing";
  const Played restarted = Filch(d, OpenAndClaim(kHome) + At(kHome + 2, "\"quit\": true"), "2024-03-05T15:00:00");
  ASSERT_EQ(restarted.result.exitCode, 0) << restarted.result.err;
  EXPECT_EQ(restarted.prefs.value("CurrentDailyIndex", -1), 1) << "day 1 was still due and is claimed";
  EXPECT_EQ(restarted.prefs.value("Hint", -1), 1 + kGifts[0]);
  EXPECT_EQ(restarted.prefs.value("DayClaimed", -1), 8);
}

TEST_F(DailyGifts, AClockSentBackAYearAndForwardNeverPaysWithoutMovingTheCalendar) {
  TempDir d;
  {
    std::filesystem::create_directories(d.File("data"));
    auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
    ASSERT_NE(store, nullptr);
    store->SetInt("CurrentDailyIndex", 9);  // not a day: counts as the first
    store->SetString("LastDayLogin", "yesterday");
  }
  // Claims tried on every leg of the clock's trip, each run starting where the last one left it.
  const char* clocks[] = {"2024-03-05T12:00:00", "2023-03-05T12:00:00", "2023-03-06T12:00:00", "2024-03-05T12:00:00",
                          "2024-03-07T12:00:00"};
  int lastHint = 1, lastClaims = 0;
  for (const char* clock : clocks) {
    SCOPED_TRACE(clock);
    const Played p = Filch(d, At(kHome, kOpen) + At(kHome + 0.8, kTouchClaim) + At(kHome + 1.2, kTouchClaim) +
                                  At(kHome + 2, "\"quit\": true"), clock);
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    const int hint = p.prefs.value("Hint", -1), claims = p.prefs.value("DayClaimed", 0);
    const int index = p.prefs.value("CurrentDailyIndex", -1);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 6);
    EXPECT_LE(claims - lastClaims, 1) << "one claim per run at most";
    EXPECT_EQ(hint > lastHint, claims > lastClaims) << "paid exactly when the calendar moved";
    if (claims > lastClaims) {
      EXPECT_EQ(p.prefs.value("LastDayLogin", ""), std::string(clock).substr(0, 11) + "12:00:05");
    }
    lastHint = hint;
    lastClaims = claims;
  }
  EXPECT_GE(lastClaims, 3) << "the first run, the 6th and the 7th are new days";
}

// The calendar after a claim, in a left-to-right, a right-to-left and a CJK language: the panel is
// drawn, its notes and countdown are on screen. FILCH_SHOTS_DIR keeps the pictures for a look.
TEST_F(DailyGifts, TheCalendarIsDrawnInEnglishArabicAndJapanese) {
  for (const std::string lang : {"en", "ar", "jp"}) {
    SCOPED_TRACE(lang);
    TempDir d;
    const char* keep = std::getenv("FILCH_SHOTS_DIR");
    const std::string shot = keep ? std::string(keep) + "/daily_" + lang + ".png" : d.File("daily.png");
    const Played p = Filch(d, OpenAndClaim(kHome) + At(kHome + 2, kDump) + At(kHome + 2.2, "\"quit\": true"),
                           "2024-03-05T12:00:00", {"--lang", lang, "--screenshot", "6.4:" + shot});
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    const std::vector<nlohmann::json> dumps = Dumps(p);
    ASSERT_EQ(dumps.size(), 1u);
    std::map<std::string, std::string> labels;
    for (const auto& l : dumps[0]["labels"]) labels[l["path"]] = l["text"];
    const std::string frame = "Canvas/Panels/UIDailyGiftPanel/Frame/";
    EXPECT_FALSE(labels[frame + "Tomorrow"].empty());
    EXPECT_FALSE(labels[frame + "Title"].empty());
    EXPECT_EQ(labels.count(frame + "Claim/Label"), 0u) << "the countdown takes the caption's place";
    EXPECT_EQ(labels[frame + "Days/Day1/Amount"], "x1");
  }
}

}  // namespace
