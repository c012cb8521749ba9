// The lucky wheel through the real executable: a free spin pays one of the eight prizes and
// stamps the day at the stop, a second one the same day is refused in favour of the ad spin, and a
// fixed seed gives the same prize.
#include "engine/core/DateTime.h"
#include "engine/core/JsonReader.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

namespace {

using testsupport::TempDir;

constexpr double kHome = 4.5;
// Spin-up, full speed (at most 3 s), the curve (at most 3.8 s) and the stop (at most 0.9 s).
constexpr double kSpinAndStop = 9.5;

using testsupport::At;
using testsupport::Played;
using testsupport::Tap;

Played Filch(const TempDir& d, const std::string& script, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--dump-prefs", "--clock", "2024-03-05T12:00:00"});
  return testsupport::PlayGame(d, script, extra);
}

const char* kDump = "\"dump\": \"ui\"";

// The calls of the dump's active, interactable buttons of the wheel.
std::set<std::string> WheelButtons(const nlohmann::json& ui) {
  std::set<std::string> out;
  for (const auto& b : ui["buttons"])
    for (const auto& c : b["calls"])
      if (c.get<std::string>().rfind("SpinPanel.", 0) == 0 && b["interactable"]) out.insert(c.get<std::string>());
  return out;
}

// The stored keys a prize of the shipped wheel changes on a fresh store, with what it adds.
bool PaidOnePrize(const nlohmann::json& prefs, const nlohmann::json& prizes) {
  for (const auto& p : prizes) {
    const std::string currency = p["currency"];
    const int amount = p["amount"];
    if (currency == "Gold" && prefs.value("Coin", 0) == amount) return true;
    if (currency == "Gem" && prefs.value("Gem", 0) == amount) return true;
    if (currency == "Hint" && prefs.value("Hint", 1) == 1 + amount) return true;
    if (currency == "Skin" && prefs.value("Lock_0_" + std::to_string(amount), 0) == 1) return true;
  }
  return false;
}

class Spin : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(Spin, AFreeSpinPaysOnePrizeAndStampsTheDayAtTheStopThenOnlyTheAdSpinIsOffered) {
  TempDir d;
  const double spun = kHome + 1;
  const Played p = Filch(d, At(kHome, Tap("Home.OnClickSpin")) + At(kHome + 0.8, kDump) + At(spun, Tap("SpinPanel.Spin")) +
                                At(spun + 2, kDump) + At(spun + kSpinAndStop, kDump) +
                                At(spun + kSpinAndStop + 0.2, Tap("SpinPanel.ChooseNo")) +
                                At(spun + kSpinAndStop + 0.5, Tap("SpinPanel.Close")) +
                                At(spun + kSpinAndStop + 2, Tap("Home.OnClickSpin")) +
                                At(spun + kSpinAndStop + 3, kDump) + At(spun + kSpinAndStop + 4, "\"quit\": true"),
                         {"--seed", "11"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(WheelButtons(dumps[0]), (std::set<std::string>{"SpinPanel.Spin", "SpinPanel.Close"})) << "a new player spins free";
  EXPECT_EQ(WheelButtons(dumps[1]), std::set<std::string>{"SpinPanel.Close"}) << "no button works mid-spin";
  const std::set<std::string> afterPrize = WheelButtons(dumps[2]);
  EXPECT_TRUE(afterPrize == std::set<std::string>({"SpinPanel.X2Reward", "SpinPanel.ChooseNo", "SpinPanel.Close"}) ||
              afterPrize == std::set<std::string>({"SpinPanel.AdSpin", "SpinPanel.Close"}))
      << "the doubling offer, or the ad spin after a skin";
  EXPECT_EQ(WheelButtons(dumps[3]), (std::set<std::string>{"SpinPanel.AdSpin", "SpinPanel.Close"}))
      << "opened again the same day: the ad spin, not a second free one";

  // The stamp is the moment of the stop, written on the same frame as the prize.
  const std::string stop = "BLOCK: ";
  int64_t stopFrame = -1;
  for (const auto& l : p.Records("log"))
    if (l["msg"].get<std::string>().rfind(stop, 0) == 0) stopFrame = l["frame"];
  ASSERT_GE(stopFrame, 0);
  std::set<std::string> atStop;
  for (const auto& l : p.Records("pref_set"))
    if (l["frame"] == stopFrame) atStop.insert(l["key"].get<std::string>());
  EXPECT_TRUE(atStop.count("LastSpinTime")) << "stamped at the stop";
  EXPECT_EQ(atStop.size(), 2u) << "the stamp and one prize";
  const auto stamp = engine::DateTime::ParseLocalText(p.prefs.value("LastSpinTime", ""));
  ASSERT_TRUE(stamp) << p.prefs.dump();
  EXPECT_GE(*stamp - *engine::DateTime::ParseLocalText("2024-03-05T12:00:00"), static_cast<int64_t>(spun + 4));

  nlohmann::json wheel;
  std::string error;
  ASSERT_TRUE(engine::ReadJsonFile(testsupport::AssetsDir() + "/config/wheel.json", "wheel.json", wheel, error)) << error;
  EXPECT_TRUE(PaidOnePrize(p.prefs, wheel["prizes"])) << p.prefs.dump();
  // Every segment change ticks the vibrator (the switch is on for a new player).
  EXPECT_GT(p.Records("vibrate").size(), 20u);
}

TEST_F(Spin, WithinADayOfTheLastFreeSpinTheWheelCountsDownAndOffersTheAdSpin) {
  TempDir d;
  std::filesystem::create_directories(d.File("data"));
  {
    auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
    ASSERT_NE(store, nullptr);
    store->SetString("LastSpinTime", "2024-03-04T12:01:00");
  }
  const Played p = Filch(d, At(kHome, Tap("Home.OnClickSpin")) + At(kHome + 1, kDump) +
                                At(kHome + 1.5, "\"clock\": \"+2m\"") + At(kHome + 3, Tap("SpinPanel.Close")) +
                                At(kHome + 4, Tap("Home.OnClickSpin")) + At(kHome + 5, kDump));
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(WheelButtons(dumps[0]), (std::set<std::string>{"SpinPanel.AdSpin", "SpinPanel.Close"}));
  std::string countdown;
  for (const auto& l : dumps[0]["labels"])
    if (l["path"] == "Canvas/Panels/SpinPanel/Frame/Countdown") countdown = l["text"];
  // 23 h 59 min after the last free spin, less the seconds the run has taken.
  EXPECT_EQ(countdown.rfind("Free spin in\n00:0", 0), 0u) << countdown;
  EXPECT_EQ(WheelButtons(dumps[1]), (std::set<std::string>{"SpinPanel.Spin", "SpinPanel.Close"}))
      << "a day after it, reopening offers the free spin";
}

TEST_F(Spin, AFixedSeedGivesTheSamePrize) {
  const std::string script = At(kHome, Tap("Home.OnClickSpin")) + At(kHome + 1, Tap("SpinPanel.Spin")) +
                             At(kHome + 1 + kSpinAndStop, "\"quit\": true");
  std::vector<std::string> outcomes;
  for (int run = 0; run < 2; ++run) {
    TempDir d;
    const Played p = Filch(d, script, {"--seed", "4242"});
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    std::string outcome;
    for (const auto& l : p.Records("log"))
      if (l["msg"].get<std::string>().rfind("REWARD: ", 0) == 0 || l["msg"].get<std::string>().rfind("BLOCK: ", 0) == 0)
        outcome += l["msg"].get<std::string>() + " at frame " + std::to_string(l["frame"].get<int64_t>()) + "; ";
    nlohmann::json prefs = p.prefs;
    outcome += prefs.dump();
    outcomes.push_back(outcome);
  }
  EXPECT_NE(outcomes[0].find("REWARD: "), std::string::npos) << outcomes[0];
  EXPECT_EQ(outcomes[0], outcomes[1]);
}

}  // namespace
