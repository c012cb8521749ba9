// The app-wide hub of the outside services: every rewarded and interstitial ad and the banner go
// through it to the pacing controller; it runs the connectivity checks (a "ping" to the fastest of
// the configured hosts, then web probes), opens links and answers whether another app is installed.
// It lives on an object that survives scene loads and exists before the main scene's objects.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/services/AdsState.h"
#include "game/services/FireBaseManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class MasterAdsController;
class Panel;

class MasterControl : public engine::Component {
  FILCH_COMPONENT(MasterControl, engine::Component)
 public:
  // The first hub stays; a second destroys its own object.
  static MasterControl* Instance() { return Singleton<MasterControl>::Get(); }
  static MasterControl* Live() { return Singleton<MasterControl>::Live(); }

  engine::Handle<MasterAdsController> adsController;
  engine::Handle<FireBaseManager> fireBaseManager;
  bool disableFirebase = false;  // keeps the analytics controller from being initialised
  bool isInit = false;
  bool isConnected = false;
  std::vector<std::string> hosts;  // "ping" targets in order, from the services' settings
  std::string bestHost;
  AdsState adsState = kBuildAdsState;
  std::function<void(bool)> rewardCallBack;

  // Handed over by the main scene's controller: the please-wait overlay a check may show, and the
  // number of normal levels the pacing rule caps the progress at.
  engine::Handle<engine::GameObject> pleaseWaitPanel;
  std::function<int()> mainLevelCount;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;

  void Init();
  virtual void ShowRewardedAd(std::function<void(bool)> callback);
  void OnRewardedAd();
  void OnFail();
  virtual bool ShowInterstitialAd(Panel* panel = nullptr);
  void ShowBanner();
  void HideBanner();
  void CheckInternet();
  void CheckInternet(std::function<void(bool)> callback, bool useWaitingUI);
  bool CheckAppInstallation(const std::string& bundleId);
  // Answers whether the platform took the link (a handler opened for it).
  bool OpenURL(const std::string& link);
  void ToStore() {}

  // Links the hub hands to the platform: web pages, mail and the store; nothing else.
  static bool IsOpenableLink(const std::string& link);
  // A package name as the store has them: dotted segments of letters, digits and '_', each
  // starting with a letter, at least two.
  static bool IsPackageName(const std::string& bundleId);

  // Seconds the probes wait; the first two give up on real time.
  static constexpr float kCheckDelay = 2.0f;
  static constexpr float kPingTimeout = 5.0f;
  static constexpr float kProbeTimeout = 5.0f;
  static constexpr double kProbeConnectTimeout = 10;
  static constexpr double kProbeTotalTimeout = 30;

 private:
  engine::Routine DoFindBestHost();
  engine::Routine DoCheckInternet(std::function<void(bool)> callback, bool useWaitingUI);
  engine::Routine checkInternetConnection(std::function<void(bool)> callback, bool useWaitingUI, bool holdsWait);
  // The overlay stays up while any check that showed it is still running.
  void HoldPleaseWait(bool& holds);
  void ReleasePleaseWait(bool& holds);
  void Finish(const std::function<void(bool)>& callback, bool connected, bool& holdsWait);
  int pleaseWaitHolds_ = 0;
};

// The hub's rewarded ad; without a hub no ad can show and `onDone` hears false at once.
void ShowRewardedAd(std::function<void(bool)> onDone);
// The hub's interstitial, if the pacing allows; nothing without a hub.
void ShowInterstitialAd();

}  // namespace game
