// The ad network adapter: drives the device's ad network for the banner, interstitials and
// rewarded ads, keeps one of each full-screen kind loaded (reloading after every close and failure,
// failed loads backing off), reports loads and rewards to the pacing controller and every paid
// impression to analytics and to the revenue record. The account key and unit ids come from the
// build settings and are never logged.
#pragma once

#include "engine/core/Registry.h"
#include "engine/platform/AdNetwork.h"
#include "game/common/Singleton.h"
#include "game/services/IAdsController.h"

#include <cstdint>
#include <deque>
#include <string>

namespace game {

class AdmobManager : public engine::Component, public IAdsController {
  FILCH_COMPONENT(AdmobManager, engine::Component)
 public:
  // The first adapter stays; a second destroys its own object.
  static AdmobManager* Instance() { return Singleton<AdmobManager>::Get(); }

  engine::Handle<MasterAdsController> masterAdsController;
  int32_t interstitialRetryAttempt = 0;
  int32_t rewardedRetryAttempt = 0;
  bool isOnReward = false;

  // A paid full-screen impression waiting for the next frame; in arrival order.
  struct PaidImpression {
    std::string label;
    engine::AdInfo info;
  };
  std::deque<PaidImpression> paidImpressions;
  // Seconds of real time until a failed kind loads again; below 0, none is waiting.
  double interstitialRetryIn = -1;
  double rewardedRetryIn = -1;

  // 2, 4, 8, 16, 32, then 64 s for the n-th failure in a row.
  static double RetryDelaySeconds(int32_t attempts);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Init(MasterAdsController* ctr, std::function<void()> onReady) override;
  void LoadBanner() override;
  bool ShowBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool ShowInterstitial() override;
  void LoadInterstitialEvents() override {}
  bool IsInterstitialReady() override;
  void LoadRewardedVideo() override;
  bool ShowRewardedVideo() override;
  void OnRewarded() override;
  void LoadNativeAd() override {}
  void ShowNativeAd() override {}
  void HideNativeAd() override {}
  void SetNext(IAdsController*) override {}

 private:
  static bool Reachable();
  const std::string& UnitOf(engine::AdFormat format) const;
  void OnLoaded(engine::AdFormat format);
  void OnLoadFailed(engine::AdFormat format, const engine::AdError& error);
  void OnDisplayFailed(engine::AdFormat format, const engine::AdError& error);
  void OnHidden(engine::AdFormat format);
  void OnRevenuePaid(engine::AdFormat format, const engine::AdInfo& info);
  void Report(const PaidImpression& paid);
  std::function<void()> onReady_;
};

}  // namespace game
