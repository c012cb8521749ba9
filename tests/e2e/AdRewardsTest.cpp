// The menus' rewarded ads through the real executable and the simulated ad network: watched to
// the reward they pay, closed before it they pay nothing, and an answer that comes after its
// panel was closed (the back key while the test card is up) pays nothing either.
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

// By those two times the home screen is up at 3.9 s, so a first tap at 4.5 has 0.6 s to spare.
// Every script time below is an offset from this, so a longer start needs just this one number
// changed.
constexpr double kHome = 4.5;  // the loading scene's 2.4 s and the controller's 1.5 s
const char* kReward = "\"ad\": \"reward\"";
const char* kClose = "\"ad\": \"close\"";
const char* kBack = "\"back\": true";
const char* kTangerine = "\"tap\": \"Canvas/Panels/ShopPanel/Frame/Grid/Skin2/Buy\"";  // three ads

using testsupport::At;
using testsupport::Played;
using testsupport::Tap;

// A run on the data folder of `d`, the store first given `seed`.
Played Filch(const TempDir& d, const std::string& script, const std::vector<testsupport::Pref>& seed = {},
             std::vector<std::string> extra = {}) {
  // Does nothing when the folder is already there, which lets the restart test call this a second
  // time on the same TempDir.
  std::filesystem::create_directories(d.File("data"));
  // That second call passes no seed and relies on an empty one leaving the values stored by the
  // first run as they are.
  testsupport::SeedPrefs(d, seed);
  // These go in front, so a test's own arguments, such as the wheel's seed, follow them. The clock
  // is what gives a seeded time its meaning: a LastSpinTime of 11:00 is one hour old here.
  extra.insert(extra.begin(), {"--dump-prefs", "--clock", "2024-03-05T12:00:00"});
  return testsupport::PlayGame(d, script, extra);
}

// With no name given, every record of this event counts. A record without a name is read as an
// empty one, but "ev" has to be present, because indexing a const JSON object needs an existing
// key.
int Count(const Played& p, const char* ev, const std::string& name = "") {
  int n = 0;
  for (const auto& l : p.trace)
    if (l["ev"] == ev && (name.empty() || l.value("name", "") == name)) ++n;
  return n;
}

// The log lines that start with `prefix`.
std::vector<std::string> Logged(const Played& p, const std::string& prefix) {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The event is compared first, so "msg" is read from log records alone.
  for (const auto& l : p.trace)
    if (l["ev"] == "log" && l["msg"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(l["msg"]);
  return out;
}

class AdRewards : public testing::Test {
 protected:
  void SetUp() override {
    // The 1 replaces a TZ that is already set, and tzset makes the C library of this process take
    // it up. The dates used here carry no zone, so they need one fixed reading.
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(AdRewards, TheDailyDoublingPaysTwiceTheDayWhenWatchedAndNothingWhenClosedEarly) {
  // The claim has to come before the doubling. With kHome at 4.5 the taps fall at 4.5, 5.5 and 6.5
  // s, the ad's answer at 7.5 and the quit at 9.5.
  const std::string claim = At(kHome, Tap("Home.OnClickDailyRewardBtn")) +
                            At(kHome + 1, Tap("DailyRewardManager.OnClickClaimBtn")) +
                            At(kHome + 2, Tap("DailyRewardManager.OnClickX2RewardBtn"));
  // Watched gives 1 + 1 + 2 = 4 hints, closed early gives 1 + 1 = 2. The hint count also tells the
  // two cases apart when the event is checked below.
  for (const auto& [answer, hints] : std::vector<std::pair<const char*, int>>{{kReward, 4}, {kClose, 2}}) {
    SCOPED_TRACE(answer);
    TempDir d;
    const Played p = Filch(d, claim + At(kHome + 3, answer) + At(kHome + 5, "\"quit\": true"));
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    // A new player's hint, day 1's and, watched, twice day 1's again.
    EXPECT_EQ(p.prefs.value("Hint", 1), hints);
    EXPECT_EQ(p.prefs["CurrentDailyIndex"], 1) << "the doubling never moves the calendar";
    EXPECT_EQ(Count(p, "analytics", "ADS_REWARD_DAILY"), hints == 4 ? 1 : 0);
  }
}

TEST_F(AdRewards, TheWheelsAdSpinTurnsItAndItsDoublingPaysThePrizeAgain) {
  TempDir d;
  // The ad is asked for at 5.5 s and watched at 7. The doubling is tapped 11 s later, at 18, which
  // leaves the wheel time to stop and pay first; its own ad is answered at 19.5.
  const double spun = kHome + 2.5;
  // Spun free an hour ago: only the ad spin is on offer.
  const Played p = Filch(d,
                         At(kHome, Tap("Home.OnClickSpin")) + At(kHome + 1, Tap("SpinPanel.AdSpin")) +
                             At(spun, kReward) + At(spun + 11, Tap("SpinPanel.X2Reward")) + At(spun + 12.5, kReward) +
                             At(spun + 14, "\"quit\": true"),
                         {{"LastSpinTime", "2024-03-05T11:00:00"}}, {"--seed", "3"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(Count(p, "analytics", "SpinPanel_AdSpin"), 1);
  const auto rewards = Logged(p, "REWARD: ");
  ASSERT_EQ(rewards.size(), 1u) << "one spin";
  // The prefix is 8 characters long, so a line such as "REWARD: 5 Gem" leaves "5 Gem", read as the
  // amount 5 and the currency Gem.
  std::istringstream prize(rewards[0].substr(8));
  int amount = 0;
  std::string currency;
  prize >> amount >> currency;
  // The fixed seed makes the prize repeatable. If a change to the wheel moves the draw onto a
  // skin, this stops the test with a hint on what to alter, before the lookup below fails less
  // clearly.
  ASSERT_NE(currency, "Skin") << "pick a seed whose prize can be doubled";
  EXPECT_EQ(Count(p, "analytics", "SpinPanel_DoubleReward"), 1);
  // From the currency as logged to the key it is stored under and a new player's balance. The two
  // names can differ: Gold is kept as Coin.
  const std::map<std::string, std::pair<std::string, int>> key = {{"Gold", {"Coin", 0}}, {"Gem", {"Gem", 0}},
                                                                  {"Hint", {"Hint", 1}}};
  ASSERT_TRUE(key.count(currency)) << currency;
  const auto& [stored, start] = key.at(currency);
  // A prize of 5 Hint must end at 1 + 2 * 5 = 11. A key that was not written reads as the starting
  // balance, so a missing payment fails here too.
  EXPECT_EQ(p.prefs.value(stored, start), start + 2 * amount) << "paid at the stop and again for the ad";
  EXPECT_EQ(p.prefs["LastSpinTime"], "2024-03-05T11:00:00") << "an ad spin leaves the free spin's stamp";
}

TEST_F(AdRewards, AnAdSkinOpensAtItsThirdRewardedAdAndTheCountSurvivesARestart) {
  TempDir d;
  const std::string shop = At(kHome, Tap("Home.OnClickShopSkin"));
  // Three rounds of tap and answer, each answered one second after its tap. The next tap waits two
  // more seconds, so that the previous ad is over.
  const Played first = Filch(d, shop + At(kHome + 1, kTangerine) + At(kHome + 2, kReward) + At(kHome + 4, kTangerine) +
                                    At(kHome + 5, kReward) + At(kHome + 7, kTangerine) + At(kHome + 8, kClose) +
                                    At(kHome + 9, "\"quit\": true"));
  ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
  EXPECT_EQ(first.prefs["SkinAds2"], 2) << "two watched, the third closed early";
  // The key must be absent, not merely zero: the skin's lock entry is written when it opens, as
  // the second run shows.
  EXPECT_FALSE(first.prefs.contains("Lock_0_2"));

  // The dump comes 0.2 s before the tap, so the price it shows is the count read back from the
  // store and not one changed in this run.
  const Played second = Filch(d, shop + At(kHome + 0.8, "\"dump\": \"ui\"") + At(kHome + 1, kTangerine) +
                                     At(kHome + 2, kReward) + At(kHome + 4, "\"quit\": true"));
  ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
  // Stays empty if the label is not in the dump, and then the search for "2/3" fails.
  std::string price;
  for (const auto& t : second.trace)
    if (t["ev"] == "ui")
      for (const auto& l : t["labels"])
        if (l["path"] == "Canvas/Panels/ShopPanel/Frame/Grid/Skin2/Buy/Price") price = l["text"];
  EXPECT_NE(price.find("2/3"), std::string::npos) << price;
  EXPECT_EQ(second.prefs["SkinAds2"], 3);
  EXPECT_EQ(second.prefs["Lock_0_2"], 1);
  EXPECT_EQ(second.prefs["Skin0"], 2) << "worn at once";
}

TEST_F(AdRewards, TheShopsFreeCoinsArePaidOnlyForAWatchedAd) {
  // The coins expected also say whether the event is due: 100 means one event, 0 means none.
  for (const auto& [answer, coins] : std::vector<std::pair<const char*, int>>{{kReward, 100}, {kClose, 0}}) {
    SCOPED_TRACE(answer);
    TempDir d;
    const Played p = Filch(d, At(kHome, Tap("Home.OnClickShopSkin")) + At(kHome + 1, Tap("ShopPanel.OnClickFreeCoin")) +
                                  At(kHome + 2, answer) + At(kHome + 4, "\"quit\": true"));
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    EXPECT_EQ(p.prefs.value("Coin", 0), coins);
    EXPECT_EQ(Count(p, "analytics", "ADS_REWARD_FREECOIN_SHOP"), coins ? 1 : 0);
  }
}

TEST_F(AdRewards, AnAnswerAfterItsPanelClosedPaysNothing) {
  struct Case {
    const char* what;
    std::string open;  // ends with the tap that asks for the ad
    std::vector<testsupport::Pref> seed;
    // Empty for the daily doubling, because the claim itself has already written Hint; there the
    // hint count does the checking.
    std::vector<std::string> untouched;  // stored keys the late reward must not write
    const char* event;                   // nor send this
    int hints;                           // a new player's one, and the day's claim
  };
  const std::vector<Case> cases = {
      {"the daily doubling",
       At(kHome, Tap("Home.OnClickDailyRewardBtn")) + At(kHome + 1, Tap("DailyRewardManager.OnClickClaimBtn")) +
           At(kHome + 2, Tap("DailyRewardManager.OnClickX2RewardBtn")),
       {},
       {},
       "ADS_REWARD_DAILY",
       2},
      {"the wheel's ad spin", At(kHome, Tap("Home.OnClickSpin")) + At(kHome + 2, Tap("SpinPanel.AdSpin")),
       {{"LastSpinTime", "2024-03-05T11:00:00"}},
       {"Coin", "Gem", "Hint"},
       "SpinPanel_AdSpin",
       1},
      {"the shop's free coins", At(kHome, Tap("Home.OnClickShopSkin")) + At(kHome + 2, Tap("ShopPanel.OnClickFreeCoin")),
       {},
       {"Coin"},
       "ADS_REWARD_FREECOIN_SHOP",
       1},
      {"an ad skin", At(kHome, Tap("Home.OnClickShopSkin")) + At(kHome + 2, kTangerine), {}, {"SkinAds2"},
       "ADS_REWARD_UNLOCK_CHARACTER", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    // Each case asks for its ad at kHome + 2, so the back key half a second later finds the card
    // up. The reward follows a second after that, at 8 s, when the panel is gone.
    const Played p = Filch(d, c.open + At(kHome + 2.5, kBack) + At(kHome + 3.5, kReward) + At(kHome + 5, "\"quit\": true"),
                           c.seed);
    ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
    bool closedFirst = false;
    // A close after the reward would prove nothing, so just those recorded before 8 s count.
    for (const auto& l : p.trace)
      if (l["ev"] == "panel_close" && l["rt"].get<double>() < kHome + 3.5) closedFirst = true;
    EXPECT_TRUE(closedFirst) << "the back key closed the panel under the card";
    // Without this the case could pass because no ad had come up at all. Together with the
    // network's own event below, it shows that the reward was delivered and still not paid out.
    int rewardedShown = 0;
    for (const auto& l : p.trace)
      if (l["ev"] == "ad_shown" && l["kind"] == "rewarded") ++rewardedShown;
    EXPECT_EQ(rewardedShown, 1) << "the card was up when the panel closed";
    EXPECT_EQ(Count(p, "analytics", "ADS_REWARDED"), 1) << "the network paid its reward";
    EXPECT_EQ(Count(p, "analytics", c.event), 0);
    for (const std::string& key : c.untouched) EXPECT_FALSE(p.prefs.contains(key)) << key;
    EXPECT_EQ(p.prefs.value("Hint", 1), c.hints);
    EXPECT_TRUE(Logged(p, "BLOCK: ").empty()) << "no spin";
  }
}

}  // namespace
