/*
 * Stands between the device's ad network and MasterAdsController. Init hooks the network's events
 * to the handlers here, which tell the controller what loaded, opened, closed or failed, and load
 * the next full-screen ad. Rewards and full-screen revenue are only noted by the handlers and
 * passed on by Update, which also counts down the retries after failed loads. The controller and
 * the network are looked up at each use, since either may be absent.
 */
#include "game/services/AdmobManager.h"

#include "game/services/FireBaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/Network.h"
#include "engine/platform/ServiceConfig.h"
#include "game/common/MyDebug.h"
#include "game/services/MasterAdsController.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::AdFormat;

void AdmobManager::Reflect(engine::TypeBuilder<AdmobManager>& t) {
  t.Field("interstitialRetryAttempt", &AdmobManager::interstitialRetryAttempt)
      .Field("rewardedRetryAttempt", &AdmobManager::rewardedRetryAttempt);
}
FILCH_REGISTER(AdmobManager)

double AdmobManager::RetryDelaySeconds(int32_t attempts) {
  // Doubles with each failure and stops growing at six: 1 attempt gives 2 seconds, 3 give 8, and 6
  // or more give 64. The clamp also keeps the shift in range.
  return static_cast<double>(1 << std::clamp(attempts, 0, 6));
}

void AdmobManager::Awake() { Singleton<AdmobManager>::Claim(this, SecondInstance::DestroyNewcomer); }

// Awake has a second instance destroyed. The test for the live one keeps that newcomer from
// unhooking the events of the adapter in use, and it must come before the release.
void AdmobManager::OnDestroy() {
  // The network outlives us: it must not call into a destroyed adapter.
  if (engine::AdNetwork* net = engine::FindAdNetwork(); net && Singleton<AdmobManager>::Live() == this)
    net->SetEvents({});
  Singleton<AdmobManager>::Release(this);
}

// No network module counts as offline, and so does the module's own offline flag.
bool AdmobManager::Reachable() {
  engine::NetworkModule* net = engine::FindNetwork();
  if (net && !net->offline && net->IsReachable()) return true;
  MyDebug::Log("Error. Check internet connection!");
  return false;
}

const std::string& AdmobManager::UnitOf(AdFormat format) const {
  const engine::ServiceConfig& cfg = engine::Services();
  switch (format) {
    case AdFormat::Banner: return cfg.bannerAdUnitId;
    case AdFormat::Interstitial: return cfg.interstitialAdUnitId;
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case AdFormat::Rewarded: break;
  }
  return cfg.rewardedAdUnitId;
}

void AdmobManager::Init(MasterAdsController* ctr, std::function<void()> onReady) {
  masterAdsController = ctr;
  onReady_ = std::move(onReady);
  engine::AdNetwork* net = engine::FindAdNetwork();
  // onReady is not called on this path, so loads that wait for it do not start.
  if (!net) {
    engine::Log::WarnOnce("absent:AdNetwork", "this device has no ad network: no ads will show");
    return;
  }
  // Every handler is in place before the network starts, so no early notice is lost.
  engine::Handle<AdmobManager> self(this);
  // The handlers hold a handle, not this, and look the adapter up on each event, because the
  // network may outlive it.
  engine::AdNetworkEvents ev;
  ev.initialized = [self] {
    AdmobManager* m = self.Get();
    if (!m) return;
    MyDebug::Log("SDK initialised");
    // The controller's first loads wait for this.
    if (m->onReady_) m->onReady_();
  };
  ev.loaded = [self](AdFormat f, const engine::AdInfo&) {
    if (AdmobManager* m = self.Get()) m->OnLoaded(f);
  };
  ev.loadFailed = [self](AdFormat f, const std::string&, const engine::AdError& e) {
    if (AdmobManager* m = self.Get()) m->OnLoadFailed(f, e);
  };
  ev.displayed = [self](AdFormat f, const engine::AdInfo&) {
    // A banner does not cover the game, so the controller is not told of a full-screen ad.
    if (f == AdFormat::Banner) return;
    if (f == AdFormat::Rewarded) MyDebug::Log("Rewarded ad displayed");
    AdmobManager* m = self.Get();
    if (MasterAdsController* pacing = m ? m->masterAdsController.Get() : nullptr) pacing->OnFullScreenShown();
  };
  ev.displayFailed = [self](AdFormat f, const engine::AdInfo&, const engine::AdError& e) {
    if (AdmobManager* m = self.Get()) m->OnDisplayFailed(f, e);
  };
  ev.clicked = [](AdFormat f, const engine::AdInfo&) {
    if (f == AdFormat::Banner) MyDebug::Log("Banner ad clicked");
    else if (f == AdFormat::Rewarded) MyDebug::Log("Rewarded ad clicked");
  };
  ev.hidden = [self](AdFormat f, const engine::AdInfo&) {
    if (AdmobManager* m = self.Get()) m->OnHidden(f);
  };
  ev.revenuePaid = [self](AdFormat f, const engine::AdInfo& info) {
    if (AdmobManager* m = self.Get()) m->OnRevenuePaid(f, info);
  };
  ev.rewardReceived = [self](const engine::AdInfo&) {
    MyDebug::Log("Rewarded ad received reward");
    if (AdmobManager* m = self.Get()) m->OnRewarded();
  };
  net->SetEvents(std::move(ev));
  net->Initialize(engine::Services().adSdkKey);
}

// Records this adapter as the one holding the loaded ad. A success also sets the failure count
// back to zero, so the next failure waits 2 seconds again.
void AdmobManager::OnLoaded(AdFormat format) {
  MasterAdsController* ctr = masterAdsController.Get();
  switch (format) {
    case AdFormat::Banner:
      if (ctr) ctr->currentLoadedBannerCtr = this;
      MyDebug::Log("Banner ad loaded");
      break;
    case AdFormat::Interstitial:
      MyDebug::Log("Interstitial loaded");
      if (ctr) ctr->currentLoadedInterstitialCtr = this;
      if (ctr) ctr->InterstitialCallback(true);
      interstitialRetryAttempt = 0;
      break;
    case AdFormat::Rewarded:
      MyDebug::Log("Rewarded ad loaded");
      if (ctr) ctr->currentLoadedRewardCtr = this;
      rewardedRetryAttempt = 0;
      break;
  }
}

// The attempt is counted before the delay is worked out, so the first failure waits 2 seconds, not
// 1. Update runs the countdown; a failed banner gets none here.
void AdmobManager::OnLoadFailed(AdFormat format, const engine::AdError& error) {
  MasterAdsController* ctr = masterAdsController.Get();
  switch (format) {
    case AdFormat::Banner:
      MyDebug::Log("Banner ad failed to load with error code: " + error.name);
      break;
    case AdFormat::Interstitial:
      ++interstitialRetryAttempt;
      if (ctr) ctr->InterstitialCallback(false);
      MyDebug::Log("Interstitial failed to load with error code: " + error.name);
      interstitialRetryIn = RetryDelaySeconds(interstitialRetryAttempt);
      break;
    case AdFormat::Rewarded:
      ++rewardedRetryAttempt;
      MyDebug::Log("Rewarded ad failed to load with error code: " + error.name);
      rewardedRetryIn = RetryDelaySeconds(rewardedRetryAttempt);
      break;
  }
}

void AdmobManager::OnDisplayFailed(AdFormat format, const engine::AdError& error) {
  MasterAdsController* ctr = masterAdsController.Get();
  if (format == AdFormat::Interstitial) {
    MyDebug::Log("Interstitial failed to display with error code: " + error.name);
    // An ad that never opened is reported closed all the same, so the controller does not go on
    // treating a full-screen ad as being up.
    if (ctr) ctr->OnFullScreenClosed();
    LoadInterstitial();
  } else if (format == AdFormat::Rewarded) {
    MyDebug::Log("Rewarded ad failed to display with error code: " + error.name);
    if (ctr) {
      // The caller hears false, and the controller loads the next one at once.
      ctr->OnFullScreenClosed();
      ctr->OnFail();
    } else {
      LoadRewardedVideo();
    }
  }
}

void AdmobManager::OnHidden(AdFormat format) {
  MasterAdsController* ctr = masterAdsController.Get();
  if (format == AdFormat::Interstitial) {
    MyDebug::Log("Interstitial dismissed");
    if (ctr) ctr->OnFullScreenClosed();
    // Loads the next one as soon as this one is gone, to have it ready for the next request.
    LoadInterstitial();
  } else if (format == AdFormat::Rewarded) {
    MyDebug::Log("Rewarded ad dismissed");
    // Closed before its reward, nobody is called back; after it, the reward is on its way.
    if (ctr) ctr->OnFullScreenClosed();
    LoadRewardedVideo();
  }
}

void AdmobManager::OnRevenuePaid(AdFormat format, const engine::AdInfo& info) {
  // Both tests are needed: NaN is not below zero and would pass the second alone.
  if (!std::isfinite(info.revenue) || info.revenue < 0) {
    MyDebug::LogWarning("an ad impression with an impossible revenue was not reported");
    return;
  }
  switch (format) {
    case AdFormat::Banner:
      MyDebug::Log("Banner ad revenue paid");
      // Banner revenue goes to analytics at once under its ad unit id, while the full-screen
      // formats wait in the queue for Update.
      if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->OnPaidEvent(info.adUnitId, info);
      break;
    case AdFormat::Interstitial:
      MyDebug::Log("Interstitial revenue paid");
      paidImpressions.push_back({"interstitial", info});
      break;
    case AdFormat::Rewarded:
      MyDebug::Log("Rewarded ad revenue paid");
      paidImpressions.push_back({"rewarded", info});
      break;
  }
}

void AdmobManager::Report(const PaidImpression& paid) {
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->OnPaidEvent(paid.label, paid.info);
  // The revenue record of the attribution side: what a partner would be told, and nothing else.
  engine::Trace::Emit("ad_revenue", {{"source", engine::Services().attributionSource},
                                     {"revenue", paid.info.revenue},
                                     {"currency", "USD"}});
}

void AdmobManager::Update() {
  if (isOnReward) {
    // Cleared before the call, so a reward noted while the controller is handling this one is kept
    // for the next frame.
    isOnReward = false;
    if (MasterAdsController* ctr = masterAdsController.Get()) ctr->OnRewarded();
  }
  while (!paidImpressions.empty()) {
    // Taken out of the queue before it is reported, so each impression is reported once, in the
    // order it came.
    PaidImpression paid = std::move(paidImpressions.front());
    paidImpressions.pop_front();
    Report(paid);
  }
  // Retries run on real time, so a frozen game still gets its next ad.
  const double dt = engine::Time::unscaledDeltaTime();
  // Below zero means no retry is pending, and the first test then leaves the value alone. A delay
  // of 2 loses each frame's real seconds until it reaches zero.
  if (interstitialRetryIn >= 0 && (interstitialRetryIn -= dt) <= 0) {
    // Reset before loading: if the load fails during the call, the new delay set by OnLoadFailed
    // must not be overwritten.
    interstitialRetryIn = -1;
    LoadInterstitial();
  }
  if (rewardedRetryIn >= 0 && (rewardedRetryIn -= dt) <= 0) {
    rewardedRetryIn = -1;
    LoadRewardedVideo();
  }
}

void AdmobManager::LoadBanner() {
  if (!Reachable()) {
    MyDebug::Log("no internet");
    return;
  }
  if (engine::AdNetwork* net = engine::FindAdNetwork()) net->Load(AdFormat::Banner, UnitOf(AdFormat::Banner));
}

// True means the request went to the network, not that a banner is already in view.
bool AdmobManager::ShowBanner() {
  if (!Reachable()) return false;
  MyDebug::Log("SHOW BANNER ");
  engine::AdNetwork* net = engine::FindAdNetwork();
  if (!net) return false;
  net->Show(AdFormat::Banner, UnitOf(AdFormat::Banner));
  return true;
}

// Needs no connection, unlike showing, so a banner can still be taken down offline.
void AdmobManager::HideBanner() {
  if (engine::AdNetwork* net = engine::FindAdNetwork()) net->HideBanner();
}

void AdmobManager::LoadInterstitial() {
  if (!Reachable()) return;
  MyDebug::Log("LOAD LOAD INTERSITITIAL");
  if (engine::AdNetwork* net = engine::FindAdNetwork())
    net->Load(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial));
}

// Asks the network alone whether an ad is loaded, without testing the connection.
bool AdmobManager::IsInterstitialReady() {
  engine::AdNetwork* net = engine::FindAdNetwork();
  return net && net->IsReady(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial));
}

bool AdmobManager::ShowInterstitial() {
  engine::AdNetwork* net = engine::FindAdNetwork();
  if (net && IsInterstitialReady()) {
    net->Show(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial));
  } else if (MasterAdsController* ctr = masterAdsController.Get()) {
    ctr->InterstitialCallback(false);
  }
  return false;
}

void AdmobManager::LoadRewardedVideo() {
  if (!Reachable()) return;
  if (engine::AdNetwork* net = engine::FindAdNetwork()) net->Load(AdFormat::Rewarded, UnitOf(AdFormat::Rewarded));
}

// False when there is no network, no connection or no loaded ad. True only says the ad was asked
// for; whether the reward was earned comes later through OnRewarded.
bool AdmobManager::ShowRewardedVideo() {
  MyDebug::Log("Check internet to SHOW REWARD:");
  engine::AdNetwork* net = engine::FindAdNetwork();
  if (!net || !Reachable() || !net->IsReady(AdFormat::Rewarded, UnitOf(AdFormat::Rewarded))) return false;
  net->Show(AdFormat::Rewarded, UnitOf(AdFormat::Rewarded));
  return true;
}

// Only raises the flag; the controller hears of the reward in the next Update.
void AdmobManager::OnRewarded() {
  MyDebug::Log("ON REWARDed");
  isOnReward = true;
}

}  // namespace game
