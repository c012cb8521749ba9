// What the pacing controller asks of an ad network adapter. An adapter that has loaded an ad of a
// kind names itself in the controller's matching currentLoaded... field, reports interstitial load
// results through InterstitialCallback, and an earned reward through OnRewarded, on the main thread.
#pragma once

#include <functional>

namespace game {

class MasterAdsController;

class IAdsController {
 public:
  virtual ~IAdsController() = default;
  // Starts the network; `onReady` is called once it can load ads.
  virtual void Init(MasterAdsController* ctr, std::function<void()> onReady) = 0;
  virtual void LoadBanner() = 0;
  virtual bool ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool ShowInterstitial() = 0;
  virtual void LoadInterstitialEvents() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual bool ShowRewardedVideo() = 0;
  virtual void OnRewarded() = 0;
  virtual void LoadNativeAd() = 0;
  virtual void ShowNativeAd() = 0;
  virtual void HideNativeAd() = 0;
  // The next adapter of the waterfall.
  virtual void SetNext(IAdsController* ctr) = 0;
};

}  // namespace game
