// Ad pacing: turns the hub's requests (banner, an interstitial if the rules allow, a rewarded ad)
// into calls on the first ad adapter, waits for loaded ads frame by frame, and decides whether an
// interstitial may show from the player's progress, the levels started and the time since the last
// full-screen ad. Every wait here runs on real time: the hint offer asks for its ad with the game
// frozen.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/common/Singleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IAdsController;
class MasterControl;
class Panel;

// The pacing numbers as the rule reads them (only the first four entries of each list count).
struct PacingSettings {
  std::vector<int32_t> level;       // level thresholds of the bands
  std::vector<int32_t> play;        // levels started per band that force an interstitial
  std::vector<int32_t> timeNormal;  // seconds per band between interstitials
  int32_t timeReward = 30;          // extra seconds after a rewarded ad
};

struct PacingVerdict {
  bool allow = false;
  int band = -1;             // -1: below the first threshold, or an error
  int64_t requiredTime = 0;  // seconds the band asks for
  std::string error;         // why the rule could not be applied; the answer is then false
};

// The pacing rule on its inputs: `levelsPassed` normal levels, `elapsedSeconds` since the pacing
// clock, `countGame` levels set up since the last reset, `isReward` the last full-screen ad was a
// rewarded one.
PacingVerdict DecideInterstitial(const PacingSettings& s, int levelsPassed, int64_t elapsedSeconds, int countGame,
                                 bool isReward);

// Comma-separated integers, spaces around each allowed; false at the first part that is not one.
bool ParseIntList(std::string_view text, std::vector<int32_t>& out);

class MasterAdsController : public engine::Component {
  FILCH_COMPONENT(MasterAdsController, engine::Component)
 public:
  static MasterAdsController* Instance() { return Singleton<MasterAdsController>::Get(); }

  bool isProduc = true;  // ads are live; off, every request is refused
  engine::Handle<MasterControl> masterControl;
  std::vector<engine::Handle<engine::Component>> adsControllers;  // adapters in child order
  float interstitialTimer = 0;
  engine::Handle<engine::Component> currentLoadedBannerCtr;
  engine::Handle<engine::Component> currentLoadedInterstitialCtr;
  engine::Handle<engine::Component> currentLoadedRewardCtr;
  float rewardedAdWaitTime = 0;
  float bannerAdWaitTime = 0;
  bool canShow = false;
  engine::Handle<Panel> currentPanel;  // shown with ShowAfterAd after the next interstitial result
  bool isInit = false;
  bool showBanner = false;
  bool showInterstitial = false;
  bool showReward = false;
  bool chk = false;   // an interstitial load succeeded; handled at the next step
  bool chk2 = false;  // one failed
  bool fisrtRun = true;  // the first success of the run is not a shown ad
  std::string adSetting_level;
  std::string adSetting_play;
  std::string adSetting_time_normal;
  std::vector<int32_t> adSetting_level_list;
  std::vector<int32_t> adSetting_play_list;
  std::vector<int32_t> adSetting_time_normal_list;
  int32_t adSetting_time_reward = 30;
  bool isReward = false;
  int32_t countGame = 0;
  // A full-screen ad is on the player's screen now.
  bool fullScreenOnScreen = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  void Init();
  void OnInitComnpleted();
  void LoadRule();
  bool isAllowShowInter(bool overwrite);
  bool ShowInterstitial(Panel* panel);
  void ShowRewardedVideo();
  bool ShowBanner();
  void HideBanner();
  void LoadBanner();
  void LoadInterstitial();
  void LoadRewardedVideo();
  bool IsInterstitialReady();
  void LoadInterstitialEvents();
  bool CanPlayInterstitialAd() const { return interstitialTimer <= 0; }
  float GetInterstitialTimer() const { return interstitialTimer; }
  void SetInterstitialTimer(float value);

  // From the adapter.
  void InterstitialCallback(bool showResult);
  void OnRewarded();
  void OnFail();
  // A full-screen ad reached the screen.
  void OnFullScreenShown();
  // A full-screen ad went off the screen (closed, or it could not be displayed).
  void OnFullScreenClosed();

  void ResetCountGame();
  void SetRewardUser();
  // One more level set up, for pacing.
  void CountGame() { ++countGame; }

 private:
  IAdsController* First() const;
  static IAdsController* Adapter(const engine::Handle<engine::Component>& h);
  void SetIsAd(bool on);
  void HandleLoadResults();
  void OnRewardedTimeout();
  PacingSettings Settings() const;
};

}  // namespace game
