// Ads as the game asks for them, through the real executable: interstitials paced by the levels
// passed, the set-ups and the seconds since the last one; rewarded ads for a hint, a heart and a
// skip that pay only when watched; no connection answered with false and the no-internet panel;
// and the analytics the ads send. The HUD's retry sets a level up and asks for an interstitial, so
// it drives the pacing quickly; every wait is the script's clock.
#include "tests/e2e/AdRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using adrun::Played;

constexpr double kFrame = 1.0 / 60;
// A tap clicks on the frame after its "at"; what it asks for shows on the frame after that.
constexpr double kTapToShown = 2 * kFrame;

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::string Retry(double at) { return "{\"at\": " + std::to_string(at) + ", \"tap\": {\"button\": \"GameUI.Retry\"}}"; }

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double within) {
  ASSERT_EQ(got.size(), want.size()) << testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], within) << "entry " << i;
}

TEST(Ads, NoInterstitialWithThreeMainLevelsUnlockedHoweverManyArePlayed) {
  struct Case {
    const char* name;
    std::string script;
    size_t setUps;
  };
  // Retries far past every band's play count, with the wall clock moved past every band's time.
  std::vector<std::string> retries;
  for (int i = 1; i <= 8; ++i) retries.push_back(Retry(i * 0.5));
  retries.push_back(R"({"at": 4.6, "clock": "+2h"})");
  retries.push_back(Retry(5));
  retries.push_back(R"({"at": 6, "quit": true})");
  const Case cases[] = {
      {"retries", Lines(retries), 10},
      // A won level asks 1.2 s after its outcome, and its next button sets the next level up.
      {"a won level and the next", adrun::WinMoves(1) + Lines({R"({"at": 7.6, "tap": {"button": "ResultPanel.Next"}})",
                                                                R"({"at": 9, "quit": true})"}),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 1 finished before: winning it again passes no new level.
    const Played r = adrun::Play({{"TotalUnlockedLevel_Mode0", 3}, {"Stats_1_Mode0", std::string("31")}}, c.script,
                              {"--level", "Mode0:1"});
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    EXPECT_EQ(r.Records("level_setup").size(), c.setUps);
    EXPECT_EQ(r.prefs.value("TotalUnlockedLevel_Mode0", 0), 3);
    EXPECT_EQ(r.Times("ad_request", "interstitial").size(), 1u) << "one loaded at start and kept";
    EXPECT_TRUE(r.Times("ad_shown", "interstitial").empty());
    EXPECT_FALSE(r.Sent("ADS_INTERSTITIAL"));
  }
}

TEST(Ads, WithSixUnlockedTheFirstRequestShowsThenTheBandsPlayCountOrItsSecondsPaceTheNext) {
  // Band 0 of the default settings: three set-ups or 45 s since the clock restarted. A store that
  // says an interstitial was shown just now still lets the first request of a run through.
  const Played r = adrun::Play({{"TotalUnlockedLevel_Mode0", 6}, {"TimeToShowAds", std::string(adrun::kClock)}},
                            Lines({
                                Retry(1),  // the first of the run: shown
                                R"({"at": 2, "ad": "close"})",  // the next one loads at 2.4 s, restarting the clock
                                Retry(3), Retry(3.5),  // one and two set-ups: too few, too soon
                                Retry(4),              // three: shown
                                R"({"at": 5, "ad": "close"})",  // the clock restarts at 5.4 s (12:00:05)
                                R"({"at": 6, "clock": "+38s"})", Retry(6.5),  // 39 s on, one set-up: not yet
                                R"({"at": 7, "clock": "+6s"})", Retry(7.5),   // 46 s on: shown
                                R"({"at": 11, "quit": true})",
                            }),
                            {"--level", "Mode0:1"});
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  ASSERT_FALSE(r.Records("pref_delete").empty());
  EXPECT_EQ(r.Records("pref_delete")[0]["key"], "TimeToShowAds") << "start-up forgets the last interstitial";
  EXPECT_EQ(r.Records("level_setup").size(), 7u);
  ExpectNear(r.Times("ad_shown", "interstitial"), {1 + kTapToShown, 4 + kTapToShown, 7.5 + kTapToShown}, 0.02);
  // The clock restarts on each load result after a shown ad (the first result of the run aside): the
  // last one closes by itself at 10.5 s and its successor loads 0.4 s later, 44 s on the wall clock ahead.
  std::vector<std::string> stamps;
  for (const auto& l : r.Records("pref_set"))
    if (l["key"] == "TimeToShowAds") stamps.push_back(l["value"]);
  EXPECT_EQ(stamps, (std::vector<std::string>{"2024-03-05T12:00:02", "2024-03-05T12:00:05", "2024-03-05T12:00:54"}));
}

// A rewarded ad asked for by the game: what shows, and what it pays.
struct Asker {
  const char* name;
  std::vector<adrun::Pref> prefs;
  std::vector<std::string> args;
  std::string ask;  // the taps that ask for the ad, done by `askedAt`
  double askedAt;
  // What lets the game run on once paid: analytics wait on game time, which a frozen game stops.
  std::string afterReward = {};
};

const Asker kHint{"the hint offer",
                  {{"Hint", 0}},
                  {"--level", "Mode0:5"},
                  R"({"at": 1, "tap": {"button": "GameUI.Hint"}}
{"at": 1.8, "tap": {"button": "OverHintPanel.WatchAds"}})",
                  1.8,
                  R"({"at": 3.3, "tap": {"button": "HintPanel.Close"}})"};
const Asker kHeart{"the heart panel",
                   {{"Heart", 0}, {"LastDieTime", std::string(adrun::kClock)}},
                   {},
                   R"({"at": 4.5, "tap": {"button": "Home.PlayNow"}}
{"at": 5, "tap": {"button": "HeartPanel.GetHeart"}})",
                   5};
const Asker kSkip{"the HUD's skip", {}, {"--level", "Mode0:1"}, R"({"at": 1, "tap": {"button": "GameUI.Skip"}})", 1};

// Whether the asker's reward reached the player, from the stored preferences and the trace.
bool Paid(const Asker& a, const Played& r) {
  if (&a == &kHint) return r.prefs.value("HintMode05", 0) == 1 && !r.PanelOpens("HintPanel").empty();
  if (&a == &kHeart) return r.prefs.value("Heart", -1) == 1;
  return r.prefs.value("TotalUnlockedLevel_Mode0", 0) == 2 && r.Records("level_outcome").size() == 1;
}

std::string At(double t, const std::string& what) { return "{\"at\": " + std::to_string(t) + ", " + what + "}"; }

TEST(Ads, ARewardedAdPaysTheHintTheHeartAndTheSkipOnlyWhenWatched) {
  const char* const kLine = "This is a test advertisement. Nothing real is shown or paid for.";
  for (const Asker* a : {&kHint, &kHeart, &kSkip}) {
    for (const char* ending : {"reward", "close"}) {
      SCOPED_TRACE(std::string(a->name) + ", " + ending);
      const double t = a->askedAt;
      const bool watched = std::string(ending) == "reward";
      const Played r = adrun::Play(
          a->prefs,
          a->ask + "\n" +
              Lines({At(t + 0.3, R"("dump": "ui")"), At(t + 1, std::string("\"ad\": \"") + ending + "\""),
                     At(t + 1.2, R"("dump": "ui")"), watched ? a->afterReward : "", At(t + 3.5, R"("quit": true)")}),
          a->args);
      ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
      ExpectNear(r.Times("ad_shown", "rewarded"), {t + kTapToShown}, 0.02);
      const auto dumps = r.Records("ui");
      ASSERT_EQ(dumps.size(), 2u);
      EXPECT_EQ(adrun::CardTexts(dumps[0]),
                (std::set<std::string>{"TEST AD", "Rewarded video", kLine, "Reward in 5 s"}));
      EXPECT_TRUE(adrun::CloseButtonTappable(dumps[0]));
      EXPECT_TRUE(adrun::CardTexts(dumps[1]).empty()) << "the card goes with the ad";
      EXPECT_EQ(Paid(*a, r), watched);
      EXPECT_EQ(r.Sent("ADS_REWARDED"), watched);
    }
  }
}

TEST(Ads, ARewardedAdLeftToRunCountsDownOnRealTimeWhileTheGameIsFrozenThenPays) {
  const Played r = adrun::Play(kHint.prefs, kHint.ask + "\n" + Lines({
                                                               R"({"at": 2.2, "dump": "ui"})",
                                                               R"({"at": 6.3, "dump": "ui"})",
                                                               R"({"at": 7.3, "dump": "ui"})",
                                                               R"({"at": 8.3, "dump": "ui"})",
                                                               R"({"at": 9, "quit": true})",
                                                           }),
                            kHint.args);
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  std::vector<std::string> countdowns;
  for (const auto& ui : r.Records("ui")) {
    const auto texts = adrun::CardTexts(ui);
    std::string shown = "-";
    for (const auto& t : texts)
      if (t.rfind("Reward", 0) == 0 && t != "Rewarded video") shown = t;
    countdowns.push_back(shown);
  }
  EXPECT_EQ(countdowns, (std::vector<std::string>{"Reward in 5 s", "Reward in 1 s", "Reward earned", "-"}));
  EXPECT_EQ(r.Records("ui")[0]["timeScale"], 0.0) << "the offer froze the game";
  EXPECT_TRUE(Paid(kHint, r));
}

TEST(Ads, OfflineTheCallerHearsNoAfterHalfASecondAndTheNoInternetPanelOpensWhenTheCheckEnds) {
  for (const Asker* a : {&kHint, &kHeart, &kSkip}) {
    SCOPED_TRACE(a->name);
    const double t = a->askedAt;
    const Played r = adrun::Play(a->prefs, a->ask + "\n" + Lines({At(t + 3.5, R"("dump": "ui")"), At(t + 4, R"("quit": true)")}),
                              [&] {
                                auto args = a->args;
                                args.insert(args.end(), {"--ads", "offline"});
                                return args;
                              }());
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    EXPECT_TRUE(r.Records("ad_request").empty()) << "without a connection nothing is asked of the network";
    EXPECT_TRUE(r.Records("ad_shown").empty());
    // The request loads at once; the half-second wait ends in a failure and a reload.
    const auto loads = r.LogTimes("LOAD REWARD MAC");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NEAR(loads[0], t + kFrame, 0.02);
    EXPECT_NEAR(loads[1] - loads[0], 0.5, 0.02);
    ExpectNear(r.PanelOpens("UINoInternetPanel"), {loads[1] + 2}, 0.02);
    EXPECT_FALSE(Paid(*a, r));
    const auto dumps = r.Records("ui");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["panels"].back().get<std::string>(), "UINoInternetPanel") << "over the panel that asked";
    if (a == &kHint) {
      EXPECT_EQ(dumps[0]["timeScale"], 0.0);
    }
  }
}

TEST(Ads, WithoutAFillNothingShowsAndLoadsRetryTwoFourAndEightSecondsAfterEachFailure) {
  const Played r = adrun::Play({}, kSkip.ask + "\n" + Lines({R"({"at": 1.3, "dump": "ui"})", R"({"at": 16, "quit": true})"}),
                            {"--level", "Mode0:1", "--ads", "nofill"});
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  EXPECT_TRUE(r.Records("ad_shown").empty());
  EXPECT_TRUE(adrun::CardTexts(r.Records("ui").at(0)).empty());
  EXPECT_EQ(r.Records("level_outcome").size(), 0u) << "no ad, no skip";
  // Interstitials: the first load at start, then each failure (0.4 s after its load) retried later.
  const auto inter = r.Times("ad_request", "interstitial");
  ASSERT_EQ(inter.size(), 4u);
  for (size_t i = 1; i < inter.size(); ++i) EXPECT_NEAR(inter[i] - inter[i - 1], 0.4 + (1 << i), 0.02) << i;
  // Rewarded: loads at start, at the request and after its half-second wait, each one a failure.
  const auto rewarded = r.Times("ad_request", "rewarded");
  ASSERT_GE(rewarded.size(), 3u);
  EXPECT_NEAR(rewarded[1], 1 + kFrame, 0.02);
  EXPECT_NEAR(rewarded[2] - rewarded[1], 0.5, 0.02);
}

TEST(Ads, AnalyticsHoldTheRewardAndImpressionsWithoutUnitIds) {
  // A heart for an ad, with the banner shown on the home screen.
  const Played r = adrun::Play(kHeart.prefs, kHeart.ask + "\n" + Lines({R"({"at": 6, "ad": "reward"})", R"({"at": 8, "quit": true})"}));
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  const auto names = r.AnalyticsNames();
  const auto rewarded = std::find(names.begin(), names.end(), "ADS_REWARDED");
  ASSERT_NE(rewarded, names.end());
  EXPECT_EQ(rewarded + 1, std::find(names.begin(), names.end(), "HEARTPANEL_REWARD_GETHEART"))
      << "the hub's event, then the heart panel's";
  std::set<std::string> units;
  for (const auto& row : r.analytics)
    if (row["name"] == "ad_impression") {
      units.insert(row["params"]["ad_unit_name"].get<std::string>());
      EXPECT_GT(row["params"]["value"].get<double>(), 0);
      EXPECT_EQ(row["params"]["currency"], "USD");
    }
  EXPECT_EQ(units, (std::set<std::string>{"banner", "rewarded"}));
  const auto services = nlohmann::json::parse(testsupport::ReadFile(testsupport::AssetsDir() + "/config/services.json"));
  for (const char* unit : {"interstitialAdUnitId", "rewardedAdUnitId", "bannerAdUnitId", "sdkKey"}) {
    const std::string id = services["ads"][unit];
    ASSERT_FALSE(id.empty()) << unit;
    EXPECT_EQ(r.analyticsText.find(id), std::string::npos) << id;
    EXPECT_EQ(r.traceText.find(id), std::string::npos) << id;
    EXPECT_EQ(r.result.out.find(id), std::string::npos) << id;
  }
}

}  // namespace
