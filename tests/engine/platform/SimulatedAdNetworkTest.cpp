#include "engine/platform/SimulatedAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/input/Script.h"
#include "engine/platform/Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AdFill;
using engine::AdFormat;
using engine::SimulatedAdNetwork;

constexpr double kFrame = 1.0 / 60;

struct Heard {
  std::string event;  // "loaded", "loadFailed NO_FILL", ...
  double at;          // engine real time
  // Stays 0 for events other than "revenuePaid".
  double revenue = 0;
};

// An engine frozen at time scale 0 (the ads' waits must run on real time), the network under test,
// and everything it said, stamped with the real time of the frame it said it in.
class AdNetworkRun {
 public:
  // The callbacks capture this object, so it must not be copied or moved once built.
  explicit AdNetworkRun(AdFill mode, uint64_t seed = 7) {
    auto owned = std::make_unique<SimulatedAdNetwork>(mode, seed);
    // Taken before ownership passes to the engine; the pointer is good for as long as the engine
    // keeps the module.
    network = owned.get();
    e.AdoptModule(std::move(owned));
    // Game time stands still from here on, so a wait counted in game time would never end and its
    // event would be absent from the list.
    e.SetTimeScale(0);
    engine::AdNetworkEvents ev;
    ev.initialized = [this] { Say("initialized"); };
    ev.loaded = [this](AdFormat, const engine::AdInfo&) { Say("loaded"); };
    ev.loadFailed = [this](AdFormat, const std::string&, const engine::AdError& err) { Say("loadFailed " + err.name); };
    ev.displayed = [this](AdFormat, const engine::AdInfo&) { Say("displayed"); };
    ev.displayFailed = [this](AdFormat, const engine::AdInfo&, const engine::AdError& err) {
      Say("displayFailed " + err.name);
    };
    ev.hidden = [this](AdFormat, const engine::AdInfo&) { Say("hidden"); };
    // The amount is kept beside the event and not in its text, so the expected lists do not depend
    // on what was drawn.
    ev.revenuePaid = [this](AdFormat, const engine::AdInfo& info) { Say("revenuePaid", info.revenue); };
    ev.rewardReceived = [this](const engine::AdInfo&) { Say("rewardReceived"); };
    network->SetEvents(ev);
    // A frame of no length runs the engine once without moving real time, so tests may still
    // measure from 0.
    e.Frame(0);
  }

  void Run(double seconds) {
    // Rounded, not truncated: 0.5 s must give 30 frames even if the division comes out a hair
    // below 30.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) e.Frame(kFrame);
  }
  // Initialises and forgets what that said; `start` is then the origin of the test's times.
  void Initialize() {
    network->Initialize("key");
    // Long enough for "initialized", which comes after 0.2 s.
    Run(0.5);
    heard.clear();
    start = e.realtime();
  }
  // What was heard since `from`, as "event@seconds after from", to a frame.
  std::vector<std::string> Since(double from) const {
    std::vector<std::string> out;
    // The small margin keeps an event stamped at `from` itself when the doubles differ in their
    // last digits.
    for (const Heard& h : heard)
      if (h.at >= from - 1e-9) out.push_back(h.event + "@" + Rounded(h.at - from));
    return out;
  }
  // Tenths absorb the frame grid: an event due at 0.4 s but said one frame late, at about 0.417 s,
  // still reads "0.4".
  static std::string Rounded(double seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(seconds * 10) / 10);
    return buf;
  }

  engine::Engine e;
  SimulatedAdNetwork* network = nullptr;
  std::vector<Heard> heard;
  double start = 0;

 private:
  void Say(std::string event, double revenue = 0) { heard.push_back({std::move(event), e.realtime(), revenue}); }
};

TEST(SimulatedAdNetwork, EachModeAndFormatAnswersInOrderOnRealTime) {
  struct Case {
    AdFill mode;
    AdFormat format;
    std::vector<std::string> afterLoad;  // within 1 s of the load
    std::vector<std::string> afterShow;  // within 8 s of the show
  };
  // A rewarded ad pays its reward at 5 s and closes at 6 s, an interstitial closes at 3 s, and a
  // banner stays up, so it has no "hidden". Without an ad, a full-screen show fails, while a
  // banner show says nothing because it waits for an ad. Offline loads fail on the next frame, not
  // after 0.4 s.
  const Case cases[] = {
      {AdFill::Fill, AdFormat::Interstitial, {"loaded@0.4"}, {"displayed@0.0", "revenuePaid@0.0", "hidden@3.0"}},
      {AdFill::Fill, AdFormat::Rewarded, {"loaded@0.4"},
       {"displayed@0.0", "revenuePaid@0.0", "rewardReceived@5.0", "hidden@6.0"}},
      {AdFill::Fill, AdFormat::Banner, {"loaded@0.4"}, {"displayed@0.0", "revenuePaid@0.0"}},
      {AdFill::NoFill, AdFormat::Interstitial, {"loadFailed NO_FILL@0.4"}, {"displayFailed AD_NOT_READY@0.0"}},
      {AdFill::NoFill, AdFormat::Rewarded, {"loadFailed NO_FILL@0.4"}, {"displayFailed AD_NOT_READY@0.0"}},
      {AdFill::NoFill, AdFormat::Banner, {"loadFailed NO_FILL@0.4"}, {}},
      {AdFill::Offline, AdFormat::Interstitial, {"loadFailed NO_CONNECTION@0.0"}, {"displayFailed AD_NOT_READY@0.0"}},
      {AdFill::Offline, AdFormat::Rewarded, {"loadFailed NO_CONNECTION@0.0"}, {"displayFailed AD_NOT_READY@0.0"}},
      {AdFill::Offline, AdFormat::Banner, {"loadFailed NO_CONNECTION@0.0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::AdFormatName(c.format)) + " mode " + std::to_string(static_cast<int>(c.mode)));
    AdNetworkRun run(c.mode);
    run.network->Initialize("key");
    EXPECT_TRUE(run.heard.empty()) << "nothing is said inside the call";
    run.Run(0.5);
    EXPECT_EQ(run.Since(0), std::vector<std::string>{"initialized@0.2"});
    EXPECT_TRUE(run.network->initialized());

    double from = run.e.realtime();
    run.network->Load(c.format, "unit");
    // The one entry is "initialized", still in the list because this test does not use the helper
    // that clears it.
    EXPECT_TRUE(run.heard.size() == 1) << "nothing is said inside the call";
    run.Run(1);
    EXPECT_EQ(run.Since(from), c.afterLoad);
    const bool filled = c.mode == AdFill::Fill;
    EXPECT_EQ(run.network->IsReady(c.format, "unit"), filled);
    // Being ready belongs to the format and the unit together.
    EXPECT_FALSE(run.network->IsReady(c.format, "another unit"));

    from = run.e.realtime();
    // Counted after the load's events, so growth during Show would mean that it spoke inside the
    // call.
    const size_t before = run.heard.size();
    run.network->Show(c.format, "unit");
    EXPECT_EQ(run.heard.size(), before) << "nothing is said inside the call";
    // The ad is on screen as soon as Show returns, although "displayed" is heard a frame later.
    EXPECT_EQ(run.network->onScreen().has_value(), filled && c.format != AdFormat::Banner);
    // A full-screen ad is used up; a banner keeps its ad while it shows.
    EXPECT_EQ(run.network->IsReady(c.format, "unit"), filled && c.format == AdFormat::Banner);
    // Outlasts the longest ad, the rewarded one, which is gone after 6 s.
    run.Run(8);
    EXPECT_EQ(run.Since(from), c.afterShow);
    EXPECT_FALSE(run.network->onScreen()) << "a full-screen ad closes by itself";
    EXPECT_EQ(run.network->bannerShown(), filled && c.format == AdFormat::Banner);
    // The exact revenue depends on the seed, so just its range is checked; banners have a range of
    // their own.
    for (const Heard& h : run.heard) {
      if (h.event != "revenuePaid") continue;
      const bool banner = c.format == AdFormat::Banner;
      EXPECT_GE(h.revenue, banner ? SimulatedAdNetwork::kBannerRevenueMin : SimulatedAdNetwork::kFullScreenRevenueMin);
      EXPECT_LE(h.revenue, banner ? SimulatedAdNetwork::kBannerRevenueMax : SimulatedAdNetwork::kFullScreenRevenueMax);
    }
  }
}

TEST(SimulatedAdNetwork, TheRewardComesOnlyAfterTheAdsLength) {
  AdNetworkRun run(AdFill::Fill);
  run.Initialize();
  run.network->Load(AdFormat::Rewarded, "unit");
  // Past the 0.4 s load, so the ad is ready to show.
  run.Run(0.5);
  run.network->Show(AdFormat::Rewarded, "unit");
  run.Run(4.9);
  std::optional<engine::AdOnScreen> shown = run.network->onScreen();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, AdFormat::Rewarded);
  EXPECT_DOUBLE_EQ(shown->length, SimulatedAdNetwork::kRewardedSeconds);
  // 4.9 s of the 5 s have run. The margin of one and a half frames, 0.025 s, allows for time
  // moving in whole frames.
  EXPECT_NEAR(shown->secondsLeft, 0.1, kFrame * 1.5);
  EXPECT_FALSE(shown->rewardEarned);
  // The ad may be closed before the reward is earned, which is what makes an unpaid close
  // possible.
  EXPECT_TRUE(shown->closable);
  // Now at 5.1 s: the reward is earned, but the ad stays until 6 s, and the time left stops at 0
  // instead of going negative.
  run.Run(0.2);
  ASSERT_TRUE(run.network->onScreen());
  EXPECT_TRUE(run.network->onScreen()->rewardEarned);
  EXPECT_EQ(run.network->onScreen()->secondsLeft, 0);
}

TEST(SimulatedAdNetwork, ClosedBeforeItsRewardAnAdPaysNothing) {
  AdNetworkRun run(AdFill::Fill);
  run.Initialize();
  run.network->Load(AdFormat::Rewarded, "unit");
  run.Run(0.5);
  run.network->Show(AdFormat::Rewarded, "unit");
  run.Run(2);
  // Taken before the close, so "displayed" and "revenuePaid" from two seconds earlier fall outside
  // the list below.
  const double closedAt = run.e.realtime();
  run.network->CloseOnScreen();
  EXPECT_FALSE(run.network->onScreen()) << "the close button closes at once";
  // Runs well past the 5 s and 6 s marks, where a reward or a second "hidden" would show up if the
  // close had left a timer running.
  run.Run(10);
  EXPECT_EQ(run.Since(closedAt), std::vector<std::string>{"hidden@0.0"});
}

TEST(SimulatedAdNetwork, ASecondLoadWhileLoadingOrLoadedIsIgnored) {
  AdNetworkRun run(AdFill::Fill);
  run.Initialize();
  run.network->Load(AdFormat::Interstitial, "unit");
  run.Run(0.2);
  // Comes 0.2 s into the first load. A restarted wait would move "loaded" to 0.6, and a second one
  // would add another event.
  run.network->Load(AdFormat::Interstitial, "unit");
  run.Run(0.5);
  run.network->Load(AdFormat::Interstitial, "unit");
  run.Run(1);
  EXPECT_EQ(run.Since(run.start), std::vector<std::string>{"loaded@0.4"});
  // Used, the unit loads again.
  run.network->Show(AdFormat::Interstitial, "unit");
  run.network->CloseOnScreen();
  // Lets the events of the show and the close out before `from` is taken; otherwise they would
  // count as part of the next load.
  run.Run(0.1);
  const double from = run.e.realtime();
  run.network->Load(AdFormat::Interstitial, "unit");
  run.Run(1);
  EXPECT_EQ(run.Since(from), std::vector<std::string>{"loaded@0.4"});
}

TEST(SimulatedAdNetwork, ShowsThatCannotHappenFail) {
  AdNetworkRun run(AdFill::Fill);
  // Before initialisation a load is refused.
  run.network->Load(AdFormat::Interstitial, "unit");
  run.Run(0.1);
  EXPECT_EQ(run.Since(0), std::vector<std::string>{"loadFailed NOT_INITIALIZED@0.0"});
  run.Initialize();
  run.network->Load(AdFormat::Interstitial, "unit");
  run.network->Load(AdFormat::Rewarded, "unit");
  run.Run(0.5);
  // Drops the two "loaded" events but leaves `start` alone, so the times below still count from
  // initialisation and read 0.5.
  run.heard.clear();
  // Both shows fall between the same two frames, so the second is refused because of state the
  // first set at once, not because of an event already sent.
  run.network->Show(AdFormat::Interstitial, "unit");
  run.network->Show(AdFormat::Rewarded, "unit");
  run.Run(0.1);
  // One full-screen ad at a time.
  EXPECT_EQ(run.Since(run.start), (std::vector<std::string>{"displayed@0.5", "revenuePaid@0.5",
                                                            "displayFailed AD_ALREADY_SHOWING@0.5"}));
  EXPECT_EQ(run.network->onScreen()->format, AdFormat::Interstitial);
  EXPECT_TRUE(run.network->IsReady(AdFormat::Rewarded, "unit")) << "the refused ad stays loaded";
}

TEST(SimulatedAdNetwork, OfflineDeviceReadsAsInFlightMode) {
  // The device's network as tests install it: only the flag matters here.
  class Device : public engine::NetworkModule {
   public:
    bool IsReachable() override { return !offline; }
    std::shared_ptr<engine::HttpTransfer> Get(const std::string&, const engine::HttpGetOptions&) override {
      return nullptr;
    }
    std::shared_ptr<engine::PingProbe> Ping(const std::string&) override { return nullptr; }
  };
  {
    AdNetworkRun run(AdFill::Offline);
    // The device joins after the ad network, so offline mode has to reach a module that was not
    // there at the start.
    engine::NetworkModule& device = run.e.AdoptModule(std::make_unique<Device>());
    run.Run(0.1);
    EXPECT_TRUE(device.offline);
  }
  {
    // A device in flight mode makes even a filling network fail for want of a connection.
    AdNetworkRun run(AdFill::Fill);
    // Here the flag is set on the device while the ads are in filling mode. The error is about the
    // connection and not NOT_INITIALIZED, so initialising works in flight mode too.
    run.e.AdoptModule(std::make_unique<Device>()).offline = true;
    run.Initialize();
    run.network->Load(AdFormat::Rewarded, "unit");
    run.Run(0.5);
    EXPECT_EQ(run.Since(run.start), std::vector<std::string>{"loadFailed NO_CONNECTION@0.0"});
  }
}

TEST(SimulatedAdNetwork, BannerShowsOnceLoadedAndPaysOncePerShow) {
  AdNetworkRun run(AdFill::Fill);
  run.Initialize();
  // The request is remembered: the banner appears at 0.4 s, when its ad arrives, with no further
  // Show.
  run.network->Show(AdFormat::Banner, "banner");  // asked for before it has an ad
  run.network->Load(AdFormat::Banner, "banner");
  // The two runs lie on either side of the 0.4 s load, at 0.3 s and 0.6 s.
  run.Run(0.3);
  EXPECT_FALSE(run.network->bannerShown());
  run.Run(0.3);
  EXPECT_TRUE(run.network->bannerShown());
  run.network->Show(AdFormat::Banner, "banner");  // already up: no second impression
  run.Run(1);
  // Hiding adds no event to the list and keeps the ad, so the next Show needs no load. It comes at
  // 0.3 + 0.3 + 1 = 1.6 s and pays again.
  run.network->HideBanner();
  EXPECT_FALSE(run.network->bannerShown());
  run.network->Show(AdFormat::Banner, "banner");
  run.Run(0.1);
  EXPECT_EQ(run.Since(run.start),
            (std::vector<std::string>{"loaded@0.4", "displayed@0.4", "revenuePaid@0.4", "displayed@1.6", "revenuePaid@1.6"}));
}

TEST(SimulatedAdNetwork, TheSameSeedDrawsTheSameRevenues) {
  std::vector<double> drawn[2];
  // Taken by reference, so the two passes fill drawn[0] and drawn[1], both from a new network with
  // seed 42.
  for (auto& revenues : drawn) {
    AdNetworkRun run(AdFill::Fill, 42);
    run.Initialize();
    for (int i = 0; i < 3; ++i) {
      run.network->Load(AdFormat::Interstitial, "unit");
      run.Run(0.5);
      run.network->Show(AdFormat::Interstitial, "unit");
      // An interstitial closes after 3 s, so the screen is free again before the next round.
      run.Run(3.5);
    }
    for (const Heard& h : run.heard)
      if (h.event == "revenuePaid") revenues.push_back(h.revenue);
  }
  // Stops the test here if too few were drawn, since the last check indexes the list.
  ASSERT_EQ(drawn[0].size(), 3u);
  EXPECT_EQ(drawn[0], drawn[1]);
  // Without this, a network that paid one fixed amount would pass as well.
  EXPECT_NE(drawn[0][0], drawn[0][1]);
}

// The script's ad events, through the script player as a headless run feeds them.
TEST(SimulatedAdNetwork, ScriptEventsActOnTheAdOnScreen) {
  struct Case {
    const char* action;
    AdFormat format;
    std::vector<std::string> heard;  // from the action's frame on
  };
  // A scripted reward comes at 1 s, ahead of the usual 5 s, and closes the ad; an interstitial has
  // no reward to give and just closes. A scripted failure is reported although the ad was already
  // displayed, and no "hidden" follows it.
  const Case cases[] = {
      {"close", AdFormat::Rewarded, {"hidden@0.0"}},
      {"reward", AdFormat::Rewarded, {"rewardReceived@0.0", "hidden@0.0"}},
      {"reward", AdFormat::Interstitial, {"hidden@0.0"}},
      {"fail", AdFormat::Rewarded, {"displayFailed DISPLAY_FAILED@0.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    AdNetworkRun run(AdFill::Fill);
    run.Initialize();
    run.network->Load(c.format, "unit");
    run.Run(0.5);
    run.network->Show(c.format, "unit");
    run.Run(1);
    engine::ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.Parse(std::string("{\"at\": 0, \"ad\": \"") + c.action + "\"}", "s", error)) << error;
    const double from = run.e.realtime();
    // The script line is due at time 0, so this one call performs it, and the ad is off the screen
    // before another frame runs.
    ASSERT_TRUE(script.Feed(0, error)) << error;
    EXPECT_FALSE(run.network->onScreen());
    // Long enough for the ad's normal end to pass, so an event left over from its timers would be
    // caught.
    run.Run(10);
    EXPECT_EQ(run.Since(from), c.heard);
  }
}

TEST(SimulatedAdNetwork, ScriptEventsWithNoAdOnScreen) {
  AdNetworkRun run(AdFill::Fill);
  run.Initialize();
  std::string error;
  // Close and reward race an ad's own end: harmless.
  EXPECT_TRUE(run.network->ScriptAction("close", error));
  EXPECT_TRUE(run.network->ScriptAction("reward", error));
  // Fail waits for the next show.
  EXPECT_TRUE(run.network->ScriptAction("fail", error));
  run.network->Load(AdFormat::Rewarded, "unit");
  run.Run(0.5);
  run.network->Show(AdFormat::Rewarded, "unit");
  // The waiting failure takes effect inside Show, though its event is heard on the next frame.
  EXPECT_FALSE(run.network->onScreen());
  run.Run(0.1);
  // The failed show used the ad up. Had it stayed loaded, this load would be ignored; instead
  // "loaded" comes at 0.6 + 0.4 = 1.0 s.
  run.network->Load(AdFormat::Rewarded, "unit");
  run.Run(0.5);
  run.network->Show(AdFormat::Rewarded, "unit");
  EXPECT_TRUE(run.network->onScreen()) << "only the next show fails";
  run.Run(0.1);
  EXPECT_EQ(run.Since(run.start), (std::vector<std::string>{"loaded@0.4", "displayFailed DISPLAY_FAILED@0.5", "loaded@1.0",
                                                    "displayed@1.1", "revenuePaid@1.1"}));
  // An unknown action is refused with an error that lists the ones that exist.
  EXPECT_FALSE(run.network->ScriptAction("skip", error));
  EXPECT_NE(error.find("close, reward or fail"), std::string::npos);
}

TEST(SimulatedAdNetwork, AScriptAdEventWithoutANetworkIsAScriptError) {
  engine::Engine e;
  engine::ScriptPlayer script;
  std::string error;
  // The line itself is well formed, so parsing succeeds. The failure comes when the event is fed,
  // and its error names the script line.
  ASSERT_TRUE(script.Parse("{\"at\": 0, \"ad\": \"close\"}", "s", error));
  EXPECT_FALSE(script.Feed(0, error));
  EXPECT_NE(error.find("line 1: cannot do ad close"), std::string::npos) << error;
}

}  // namespace
