/*
 * Checks the ad pacing rule, the ad adapter, the rewarded callback, the connectivity check and the
 * link filters. The pure rule is called directly with numbers, while the rest runs in a small
 * engine built by the ServicesTest fixture. A test there scripts the fake networks, builds a hub
 * with MakeHub, steps frames and then reads what the fakes recorded and what the callbacks heard.
 * Prefs, service settings and the wall clock are process-wide, so the fixture sets them before the
 * engine exists and puts them back after it is gone. Scripted failures have to be set before the
 * frames in which the adapter starts.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/ServiceConfig.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/services/AdmobManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"
#include "tests/game/services/ServiceFakes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using game::AdmobManager;
using game::MasterAdsController;
using game::MasterControl;
using game::PacingSettings;
namespace Pref = game::Pref;
namespace PrefKeys = game::PrefKeys;
using servicetest::FakeAdNetwork;
using servicetest::FakeNetwork;

namespace {

// Stands in for the reminders' ad-in-progress flag.
// A hub whose start-up check stays out of the way of the check a test starts itself.
class QuietHub : public MasterControl {
  FILCH_COMPONENT(QuietHub, MasterControl)
 public:
  // Leaves out the base class's start-up work. The search for the fastest host still happens,
  // which the test of bestHost relies on.
  void Start() override {}
};
void QuietHub::Reflect(engine::TypeBuilder<QuietHub>&) {}
FILCH_REGISTER(QuietHub)

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    engine::ServiceConfig cfg;
    cfg.pingHosts = {"127.0.0.1:1", "127.0.0.1:2", "127.0.0.1:3"};
    cfg.probeHttpUrl = "http://127.0.0.1:4/";
    cfg.probeHttpsUrl = "https://127.0.0.1:5/";
    cfg.timeServiceHost = "127.0.0.1:6";
    cfg.interstitialAdUnitId = "i";
    cfg.rewardedAdUnitId = "r";
    cfg.bannerAdUnitId = "b";
    engine::SetServices(cfg);
    // A fixed noon keeps elapsed seconds exact: tests of the pacing clock move it by hand and can
    // check one second below a limit and then the limit itself.
    engine::WallClock::Set(engine::DateTime::FromLocal(2026, 5, 1, 12));
    Fresh();
  }
  // A new engine with the device network and the reminders' flag; one engine lives at a time.
  void Fresh() {
    // The old engine must be gone before the new one is built; assigning directly would construct
    // the second while the first still lives. Pointers into the old engine go stale here: net and
    // flag are renewed below, ads and admob only by MakeHub with ads.
    e.reset();
    e = std::make_unique<engine::Engine>();
    net = &e->AdoptModule(std::make_unique<FakeNetwork>());
    flag = e->CreateGameObject("Reminders")->AddComponent<game::LocalNotificationManager>();
  }
  // The tests that use this call it before MakeHub, so the network is in place, with its failures
  // scripted, when the adapter starts.
  FakeAdNetwork& AdNet() { return e->AdoptModule(std::make_unique<FakeAdNetwork>()); }
  void TearDown() override {
    // The engine goes first, while the prefs and services its components were built with are still
    // set.
    e.reset();
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
    engine::SetServices({});
    engine::WallClock::UseSystem();
  }
  // The hub with its pacing controller and the adapter under it, as the prefab has them.
  MasterControl* MakeHub(bool withAds = true) {
    // The hub's own component is added last, when the objects below it already exist. Without ads
    // the ads and admob pointers are not set, so a test that asks for that must not use them.
    engine::GameObject* hub = e->CreateGameObject("Hub");
    if (withAds) {
      ads = e->CreateGameObject("AdsController", hub)->AddComponent<MasterAdsController>();
      admob = e->CreateGameObject("Admob", ads->gameObject())->AddComponent<AdmobManager>();
    }
    e->CreateGameObject("FireBase", hub)->AddComponent<game::FireBaseManager>();
    return hub->AddComponent<MasterControl>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e->Frame(1.0 / 60);
  }
  // Rounds to the nearest frame, so that a product that lands just under a whole number does not
  // lose a frame.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::Engine> e;
  FakeNetwork* net = nullptr;
  game::LocalNotificationManager* flag = nullptr;
  MasterAdsController* ads = nullptr;
  AdmobManager* admob = nullptr;
};

// ---- the pacing rule

TEST(PacingRule, BandsCountsAndTimes) {
  // In order: the levels passed at which each band starts, the plays that open it, the seconds
  // that open it, and the seconds added after a rewarded ad. Either the plays or the seconds are
  // enough. 14 passed is still band 0 because band 1 starts at 15, and 500 passed stays in band 3
  // although a fifth threshold of 100 is listed.
  const PacingSettings defaults{{3, 15, 35, 60, 100}, {3, 2, 2, 2, 2}, {45, 45, 50, 55, 55}, 15};
  struct Case {
    const char* what;
    int passed;
    int64_t elapsed;
    int count;
    bool isReward;
    bool allow;
    int band;
  };
  // After a rewarded ad band 0 asks 45 + 15 = 60 s, so 59 refuses and 60 allows. Below the first
  // threshold there is no band, given as -1, and neither a million seconds nor 99 plays help.
  for (const Case& c : {
           Case{"below the first threshold: never", 2, 1'000'000, 99, false, false, -1},
           Case{"band 0 before its time and count", 3, 44, 2, false, false, 0},
           Case{"band 0 at its time", 3, 45, 0, false, true, 0},
           Case{"band 0 at its play count, 1 s after the last ad", 14, 1, 3, false, true, 0},
           Case{"band 1 asks two starts", 15, 1, 2, false, true, 1},
           Case{"band 2 waits 50 s", 35, 49, 1, false, false, 2},
           Case{"band 2 at 50 s", 59, 50, 1, false, true, 2},
           Case{"band 3 from 60 on", 500, 55, 0, false, true, 3},
           Case{"after a rewarded ad the reward time adds", 3, 59, 0, true, false, 0},
           Case{"and is then enough", 3, 60, 0, true, true, 0},
           Case{"a clock in the future counts as not yet", 3, -100, 0, false, false, 0},
       }) {
    game::PacingVerdict v = game::DecideInterstitial(defaults, c.passed, c.elapsed, c.count, c.isReward);
    EXPECT_EQ(v.allow, c.allow) << c.what;
    EXPECT_EQ(v.band, c.band) << c.what;
    EXPECT_TRUE(v.error.empty()) << c.what;
  }
  // Only four entries are read; three refuse, whatever else holds.
  for (PacingSettings s : {PacingSettings{{3, 15, 35}, {3, 2, 2, 2}, {45, 45, 50, 55}, 15},
                           PacingSettings{{3, 15, 35, 60}, {3, 2}, {45, 45, 50, 55}, 15},
                           PacingSettings{{3, 15, 35, 60}, {3, 2, 2, 2}, {}, 15}}) {
    // 100 levels, a million seconds and 99 plays would satisfy a complete rule, so the refusal can
    // come only from the short list. The error text tells it apart from an ordinary refusal, whose
    // error is empty.
    game::PacingVerdict v = game::DecideInterstitial(s, 100, 1'000'000, 99, false);
    EXPECT_FALSE(v.allow);
    EXPECT_FALSE(v.error.empty());
  }
  EXPECT_TRUE(game::DecideInterstitial({{3, 15, 35, 60}, {3, 2, 2, 2}, {45, 45, 50, 55}, 15}, 100, 55, 0, false).allow);
}

TEST(PacingRule, ListsParseWithSpacesAndStopAtAPartThatIsNoNumber) {
  std::vector<int32_t> out;
  EXPECT_TRUE(game::ParseIntList("3, 15 ,35,60,100", out));
  EXPECT_EQ(out, (std::vector<int32_t>{3, 15, 35, 60, 100}));
  // The bad parts are an empty one, a letter, a fraction, a number too large for 32 bits and a
  // wrong separator. What is left in the output after a failure is not checked here; the next test
  // shows what the rule makes of it.
  for (const char* bad : {"", "3,,15", "3,x", "3.5", "99999999999", "3;15"}) EXPECT_FALSE(game::ParseIntList(bad, out)) << bad;
}

TEST_F(ServicesTest, TheRuleReadsTheStoreAndRefusesOnWhatItCannotRead) {
  MakeHub();
  ads->LoadRule();
  game::PrefInfo::SetTotalUnlockedLevel(6, game::GameMode::Mode0);  // 5 passed: band 0
  EXPECT_TRUE(ads->isAllowShowInter(false)) << "start-up deleted the clock";

  Pref::SetDateTime(PrefKeys::TimeToShowAds, engine::WallClock::Now().AddSeconds(-10));
  EXPECT_FALSE(ads->isAllowShowInter(false));
  // Ten seconds are short of the 45 that band 0 asks, but three plays reach its count. The count
  // opens the band by itself, so the check after a rewarded ad passes as well.
  ads->countGame = 3;
  EXPECT_TRUE(ads->isAllowShowInter(false));
  EXPECT_TRUE(ads->isAllowShowInter(true));

  store->SetString("TimeToShowAds", "tomorrow-ish");
  EXPECT_FALSE(ads->isAllowShowInter(false)) << "an unreadable clock refuses, and nothing throws";

  // A part that is not a number stops the reading there: what came before is taken, the rest kept.
  store->SetString("AdSetting_level", "1,2,3,4");
  // Levels are read first and taken whole. The plays give 3 and stop at x, leaving the other four
  // entries at 2. The reading ends there, so neither the times nor the 99 for the reward is
  // reached and the defaults stay.
  store->SetString("AdSetting_play", "3,x,2,2");
  store->SetString("AdSetting_time_normal", "9,9,9,9");
  store->SetInt("AdSetting_time_reward", 99);
  ads->LoadRule();
  EXPECT_EQ(ads->adSetting_level_list, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(ads->adSetting_play_list, (std::vector<int32_t>{3, 2, 2, 2, 2}));
  EXPECT_EQ(ads->adSetting_time_normal_list, (std::vector<int32_t>{45, 45, 50, 55, 55}));
  EXPECT_EQ(ads->adSetting_time_reward, 15);

  store->SetString("AdSetting_level", "3,15,35");
  store->SetString("AdSetting_play", "3,2,2,2");
  ads->LoadRule();
  // With the clock deleted and 99 plays counted, time and count would both allow an ad, which
  // leaves the three-entry level list as the reason to refuse.
  store->DeleteKey("TimeToShowAds");
  ads->countGame = 99;
  EXPECT_FALSE(ads->isAllowShowInter(false)) << "a short list refuses every check";
}

TEST_F(ServicesTest, ARewardedAdPushesTheNextInterstitialBackByTwiceTheRewardTime) {
  MakeHub();
  ads->LoadRule();
  game::PrefInfo::SetTotalUnlockedLevel(6, game::GameMode::Mode0);
  ads->SetRewardUser();  // the clock is set 15 s ahead, and the band asks 45 + 15 on top
  // The clock starts at -15 s, so after 74 s the elapsed time is 59, one short of the 60 asked.
  // The next second reaches it. The argument is false in both calls, so the added reward time
  // comes from what SetRewardUser left behind.
  engine::WallClock::Advance(74);
  EXPECT_FALSE(ads->isAllowShowInter(false));
  engine::WallClock::Advance(1);
  EXPECT_TRUE(ads->isAllowShowInter(false));
}

TEST_F(ServicesTest, TheAdInProgressFlagFallsOnARefusalButNotInTheDevelopmentMode) {
  MasterControl* hub = MakeHub();
  ads->LoadRule();
  game::PrefInfo::SetTotalUnlockedLevel(3, game::GameMode::Mode0);  // 2 passed: never
  EXPECT_FALSE(hub->ShowInterstitialAd());
  EXPECT_FALSE(flag->isAd);
  // Both calls return false, and only the flag tells them apart: a refusal by the pacing rule
  // clears it, this mode leaves it set. With 49 levels passed, the level is no longer what
  // refuses.
  hub->adsState = game::AdsState::UnlockAll;
  game::PrefInfo::SetTotalUnlockedLevel(50, game::GameMode::Mode0);
  EXPECT_FALSE(hub->ShowInterstitialAd());
  EXPECT_TRUE(flag->isAd);
}

// ---- the adapter

TEST_F(ServicesTest, FailedLoadsRetryAfter2To64SecondsOfRealTime) {
  auto& adNet = AdNet();
  adNet.fill = false;
  MakeHub();
  // The initialized notice comes in one frame step, and the loads it sets off are answered in a
  // later one, so start-up needs a few frames.
  Frames(3);
  ASSERT_FALSE(adNet.loads.empty()) << "the first loads follow the network's start";
  e->SetTimeScale(0);  // the game frozen: the retries still come
  // The waits add up to 190 s, with one second to spare for the frames the notices take.
  Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  std::vector<double> times;
  for (const auto& l : adNet.loads)
    if (l.format == engine::AdFormat::Interstitial) times.push_back(l.realTime);
  ASSERT_GE(times.size(), 8u);
  // The wait doubles up to 64 s and then stays there. Eight loads give seven gaps, and since all
  // eight failed the attempt counter ends at 8. The tolerance covers the frame or so between a
  // failure notice and the timer.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.05) << "retry " << i + 1;
  EXPECT_EQ(admob->interstitialRetryAttempt, 8);
}

TEST_F(ServicesTest, TwoPaidImpressionsInOneFrameAreBothReportedAndImpossibleRevenueIsDropped) {
  testsupport::TempDir dir;
  // Adopted before the hub is built, so that the module is there when the adapter reports; the
  // test then reads the events back from its file.
  e->AdoptModule(std::make_unique<engine::AnalyticsModule>(dir.File("data")));
  auto& adNet = AdNet();
  MakeHub();
  Frames(3);
  adNet.PayTwice(engine::AdFormat::Interstitial, 0.002, 0.003);
  adNet.PayTwice(engine::AdFormat::Rewarded, std::numeric_limits<double>::quiet_NaN(), -1);
  // Each payment is judged by itself: the infinite one is dropped while the 0.001 from the same
  // call goes through.
  adNet.PayTwice(engine::AdFormat::Banner, 0.001, std::numeric_limits<double>::infinity());
  // The first frame delivers all six payments. The second reports the interstitial ones, which the
  // adapter had kept in paidImpressions.
  Frames(2);
  std::vector<double> values;
  for (const auto& l : testsupport::ReadJsonLines(dir.File("data/analytics.jsonl")))
    if (l["name"] == "ad_impression") values.push_back(l["params"]["value"].get<double>());
  // The banner's at once; both interstitial impressions on the next frame, in order.
  EXPECT_EQ(values, (std::vector<double>{0.001, 0.002, 0.003}));
  EXPECT_TRUE(admob->paidImpressions.empty());
}

// ---- rewarded ads and the one stored callback

TEST_F(ServicesTest, OnlyTheLastCallbackHearsAndAFailureKeepsIt) {
  MasterControl* hub = MakeHub(false);
  std::vector<std::pair<int, bool>> heard;
  hub->ShowRewardedAd([&](bool ok) { heard.push_back({1, ok}); });  // no pacing controller: false at once
  // Replaces whatever the first request left, so from here on only callback 2 can be heard.
  hub->rewardCallBack = [&](bool ok) { heard.push_back({2, ok}); };
  hub->OnFail();
  hub->OnFail();
  // A reward calls the stored callback and then clears it, so the second reward finds nothing to
  // call. The two failures before it left the callback in place, which gives two false and one
  // true for callback 2.
  hub->OnRewardedAd();
  hub->OnRewardedAd();
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {2, false}, {2, true}}));
  EXPECT_FALSE(hub->rewardCallBack);
}

TEST_F(ServicesTest, TwoRequestsBeforeTheAdEndsCallOnlyTheSecondBack) {
  auto& adNet = AdNet();
  MasterControl* hub = MakeHub();
  Frames(4);
  ASSERT_TRUE(ads->currentLoadedRewardCtr) << "a rewarded ad has loaded";
  std::vector<int> heard;
  hub->ShowRewardedAd([&](bool ok) { heard.push_back(ok ? 1 : -1); });
  hub->ShowRewardedAd([&](bool ok) { heard.push_back(ok ? 2 : -2); });
  Frames(2);
  EXPECT_TRUE(flag->isAd) << "the ad is on screen";
  // The reward notice is enough to end the request: no Close follows, yet the second callback has
  // run and the flag has dropped.
  adNet.Reward();
  Frames(3);
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_FALSE(flag->isAd);
}

TEST_F(ServicesTest, ARewardedShowThatFailsCallsBackFalseAndReloads) {
  struct Case {
    const char* what;
    bool fill, displayFails;
    double heardBy;
  };
  for (const Case& c : {Case{"nothing loaded: false after half a second", false, false, 0.6},
                        Case{"the display fails: false at once", true, true, 0.1}}) {
    SCOPED_TRACE(c.what);
    // A new engine for each case keeps loads, retry timers and the stored callback of the last
    // case out of this one.
    Fresh();
    auto& adNet = AdNet();
    adNet.fill = c.fill;
    adNet.displayFails = c.displayFails;
    MasterControl* hub = MakeHub();
    Frames(4);
    size_t rewardedLoads = 0;
    for (const auto& l : adNet.loads) rewardedLoads += l.format == engine::AdFormat::Rewarded;
    int heard = 0;
    const double asked = e->realtime();
    double when = -1;
    hub->ShowRewardedAd([&](bool ok) {
      heard = ok ? 1 : -1;
      when = e->realtime() - asked;
    });
    // Waits at most 60 frames, one second, which is below the 2 s of the first load retry. An
    // extra rewarded load counted below therefore comes from the failed show and not from the
    // retry timer.
    for (int i = 0; i < 60 && !heard; ++i) Frames(1);
    EXPECT_EQ(heard, -1);
    EXPECT_LE(when, c.heardBy);
    size_t after = 0;
    for (const auto& l : adNet.loads) after += l.format == engine::AdFormat::Rewarded;
    EXPECT_GT(after, rewardedLoads) << "a reload started";
  }
}

// ---- connectivity

TEST_F(ServicesTest, TheProbeChainAnswersAsTheNetworkDoes) {
  const std::string http = "http://127.0.0.1:4/", https = "https://127.0.0.1:5/",
                    time = "http://127.0.0.1:6/api/json/utc/now";
  struct Case {
    const char* what;
    bool reachable, pingAnswers;
    std::map<std::string, int64_t> bodies;
    int fromCall;  // of the HTTPS site
    bool connected;
    double after;  // seconds from the start of the check
    std::vector<std::string> requested;
  };
  // Probes 2 and 3 ask the same HTTPS address, so the request number tells them apart. With
  // fromCall 2 the first HTTPS request is empty and the second has 5 bytes: the list reads http,
  // https, https and the time service is not asked. A ping without an answer ends the check before
  // the first GET.
  for (const Case& c : {
           Case{"no reachability", false, true, {}, 1, false, 2.0, {}},
           Case{"the ping is never answered", true, false, {}, 1, false, 7.0, {}},
           Case{"probe 1 with one byte", true, true, {{http, 1}}, 1, true, 2.0, {http}},
           Case{"probes 1 and 2 empty, 3 answers", true, true, {{https, 5}}, 2, true, 2.0, {http, https, https}},
           Case{"all empty", true, true, {}, 1, false, 2.0, {http, https, https, time}},
       }) {
    SCOPED_TRACE(c.what);
    Fresh();
    FakeNetwork& fake = *net;
    fake.reachable = c.reachable;
    fake.bodies = c.bodies;
    fake.bodyFromCall[https] = c.fromCall;
    fake.pings["127.0.0.1:1"].answer = c.pingAnswers;
    engine::GameObject* overlay = e->CreateGameObject("PleaseWait");
    overlay->SetActive(false);
    auto* hub = e->CreateGameObject("Hub")->AddComponent<QuietHub>();
    hub->pleaseWaitPanel = overlay;
    hub->bestHost = "127.0.0.1:1";
    // Creating the hub may already have pinged the hosts to find the fastest. Clearing the list
    // leaves the check's own ping to be counted, one when the network is reachable and none
    // otherwise.
    fake.pinged.clear();
    int heard = 0;
    double when = -1;
    bool overlaySeen = false;
    const double asked = e->realtime();
    hub->CheckInternet([&](bool ok) {
      heard = ok ? 1 : -1;
      when = e->realtime() - asked;
    }, true);
    // Ten seconds is more than the longest case, 7 s. The overlay is sampled after each frame
    // because it is down again by the time the callback has been heard.
    for (int i = 0; i < 60 * 10 && !heard; ++i) {
      Frames(1);
      overlaySeen = overlaySeen || overlay->activeSelf();
    }
    EXPECT_EQ(heard, c.connected ? 1 : -1);
    EXPECT_EQ(hub->isConnected, c.connected);
    EXPECT_NEAR(when, c.after, 0.05);
    EXPECT_EQ(fake.requested, c.requested);
    EXPECT_EQ(std::count(fake.pinged.begin(), fake.pinged.end(), "127.0.0.1:1"), c.reachable ? 1 : 0);
    EXPECT_EQ(overlaySeen, !c.pingAnswers) << "shown only once the ping took over 0.3 s";
    EXPECT_FALSE(overlay->activeSelf()) << "the check that showed it takes it down";
  }
}

TEST_F(ServicesTest, TheFastestHostWinsAndATieKeepsTheEarlierOne) {
  struct Case {
    int a, b, c;
    const char* best;
  };
  // In the second case hosts 2 and 3 both answer in 20 ms and host 2 stays, so a later host has to
  // be strictly faster to replace the best one.
  for (const Case& k : {Case{10, 10, 10, "127.0.0.1:1"}, Case{30, 20, 20, "127.0.0.1:2"}, Case{30, 20, 5, "127.0.0.1:3"}}) {
    Fresh();
    FakeNetwork& fake = *net;
    fake.pings["127.0.0.1:1"].ms = k.a;
    fake.pings["127.0.0.1:2"].ms = k.b;
    fake.pings["127.0.0.1:3"].ms = k.c;
    auto* hub = e->CreateGameObject("Hub")->AddComponent<QuietHub>();
    Frames(1);
    EXPECT_EQ(hub->bestHost, k.best);
  }
}

// ---- links

TEST_F(ServicesTest, OnlyWebMailAndStoreLinksOpen) {
  struct Case {
    const char* link;
    bool opens;
  };
  // The scheme is matched without regard to case, but a known scheme is not enough: a space, a
  // line break or nothing after the slashes refuses the link.
  for (const Case& c : {Case{"https://127.0.0.1/page", true}, Case{"HTTP://127.0.0.1/", true},
                        Case{"mailto:help@127.0.0.1?subject=Hi", true}, Case{"market://details?id=a.b", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"https://a b", false}, Case{"https://a\nb", false}, Case{"https://", false},
                        Case{"", false}})
    EXPECT_EQ(MasterControl::IsOpenableLink(c.link), c.opens) << c.link;
  // The same struct serves for package names, with opens meaning accepted. A name needs at least
  // two parts joined by dots, with no empty part, no space and no digit at the start; digits and
  // underscores further on are fine.
  for (const Case& c : {Case{"com.example.game", true}, Case{"a.b_2", true}, Case{"game", false},
                        Case{"com..game", false}, Case{"1com.game", false}, Case{"com.game.", false},
                        Case{"com.ga me", false}})
    EXPECT_EQ(MasterControl::IsPackageName(c.link), c.opens) << c.link;
  MasterControl* hub = MakeHub(false);
  EXPECT_FALSE(hub->CheckAppInstallation("com.example.game")) << "no other app is installed on the desktop";
}

}  // namespace
