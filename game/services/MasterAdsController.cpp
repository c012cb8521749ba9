/*
 * Accepts requests for banners, interstitials and rewarded ads, then carries them out over later
 * frames. A request raises a flag and asks the first adapter to load if no loaded one is recorded;
 * Update sees the flag together with a loaded adapter and shows the ad. Adapters report back
 * through the callbacks, which mostly set flags that Update or HandleLoadResults use up. Pacing
 * rests on three shared values: the stored clock TimeToShowAds, countGame and isReward. Init must
 * run first, since it fills the adapter list and reads the pacing rule. The reminder manager's
 * isAd flag is raised and lowered along the way.
 */
#include "game/services/MasterAdsController.h"

#include "game/services/FireBaseManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/WallClock.h"
#include "game/common/GameMode.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/services/AdPanel.h"
#include "game/services/IAdsController.h"
#include "game/services/MasterControl.h"
#include "game/ui/Panel.h"
#include "game/ui/UINoInternetPanel.h"
#include "game/services/LocalNotificationManager.h"

#include <algorithm>
#include <charconv>

namespace game {

void MasterAdsController::Reflect(engine::TypeBuilder<MasterAdsController>& t) {
  t.Field("isProduc", &MasterAdsController::isProduc)
      .Field("interstitialTimer", &MasterAdsController::interstitialTimer)
      .Field("isReward", &MasterAdsController::isReward)
      .Field("countGame", &MasterAdsController::countGame)
      .Field("adSetting_time_reward", &MasterAdsController::adSetting_time_reward)
      .Method("LoadRule", &MasterAdsController::LoadRule)
      .Method("ResetCountGame", &MasterAdsController::ResetCountGame)
      .Method("CountGame", &MasterAdsController::CountGame)
      .Method("SetRewardUser", &MasterAdsController::SetRewardUser);
}
FILCH_REGISTER(MasterAdsController)

bool ParseIntList(std::string_view text, std::vector<int32_t>& out) {
  // Cleared first, so a failed parse leaves only the numbers read before the bad part. Callers
  // that must keep an old list parse into a scratch vector, as LoadRule does.
  out.clear();
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is dropped by hand: "4, +5" gives 4 and
    // 5.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    int32_t v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // An empty part, a value too large for int32_t and trailing characters all fail. So "3,,5",
    // "3," and an empty text are refused, as is "12a", where the parse stops before the end of the
    // part.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

PacingVerdict DecideInterstitial(const PacingSettings& s, int levelsPassed, int64_t elapsedSeconds, int countGame,
                                 bool isReward) {
  PacingVerdict v;
  // Checked before any indexing: the band below picks an entry from 0 to 3 in each list.
  if (s.level.size() < 4 || s.play.size() < 4 || s.timeNormal.size() < 4) {
    v.error = "Index was outside the bounds of the array.";
    return v;
  }
  if (levelsPassed < s.level[0]) return v;
  // With thresholds 3, 10, 20, 30 and 12 levels passed, 12 is not below 10 but is below 20, so the
  // band is 1. From 30 upwards the band stays 3.
  v.band = levelsPassed < s.level[1] ? 0 : levelsPassed < s.level[2] ? 1 : levelsPassed < s.level[3] ? 2 : 3;
  // The sum is made in 64 bits so two large settings cannot overflow. A band time of 60 with a
  // reward time of 30 asks for 90 seconds after a rewarded ad, otherwise 60.
  v.requiredTime = static_cast<int64_t>(s.timeNormal[v.band]) + (isReward ? static_cast<int64_t>(s.timeReward) : 0);
  // Either condition is enough: a player who starts many short levels gets the ad by count before
  // the time is up.
  v.allow = countGame >= s.play[v.band] || elapsedSeconds >= v.requiredTime;
  return v;
}

void MasterAdsController::Awake() { Singleton<MasterAdsController>::Claim(this, SecondInstance::KeepFirst); }

void MasterAdsController::OnDestroy() {
  // The flag lives on the reminder manager, which can outlive this object; left up, it would keep
  // later trips to the background from scheduling reminders.
  if (fullScreenOnScreen) SetIsAd(false);
  Singleton<MasterAdsController>::Release(this);
}

IAdsController* MasterAdsController::Adapter(const engine::Handle<engine::Component>& h) {
  // A cast across to the interface the component also implements. Null stays null, so callers test
  // just the result.
  return dynamic_cast<IAdsController*>(h.Get());
}

IAdsController* MasterAdsController::First() const {
  return adsControllers.empty() ? nullptr : Adapter(adsControllers.front());
}

void MasterAdsController::SetIsAd(bool on) {
  if (LocalNotificationManager* reminders = Singleton<LocalNotificationManager>::Live()) reminders->isAd = on;
}

void MasterAdsController::Init() {
  // Without a stored clock isAllowShowInter counts from 1990, so the time condition does not hold
  // back the first interstitial of a run.
  Pref::Delete(PrefKeys::TimeToShowAds);
  MyDebug::Log("INIT ADS CONTROLLER");
  adsControllers.clear();
  for (engine::GameObject* child : gameObject()->transform().children()) {
    if (!child->activeSelf()) continue;
    for (const auto& c : child->components()) {
      auto* adapter = dynamic_cast<IAdsController*>(c.get());
      if (!adapter) continue;
      // The previous adapter is linked to this one before the list grows, while back() still means
      // the previous. The chain therefore follows the child order, with First() at its head.
      if (IAdsController* last = adsControllers.empty() ? nullptr : Adapter(adsControllers.back()))
        last->SetNext(adapter);
      adsControllers.emplace_back(c.get());
      // The callback holds a handle instead of this, because an adapter may finish after the
      // controller is gone.
      engine::Handle<MasterAdsController> self(this);
      adapter->Init(this, [self] {
        if (MasterAdsController* m = self.Get()) m->OnInitComnpleted();
      });
      // One adapter per child: further ones on the same object are ignored.
      break;
    }
  }
  LoadRule();
}

// Only raises a flag; the first loads and the banner start in the next Update. Each listed adapter
// reports here, so one that finishes after Update lowered the flag starts them again.
void MasterAdsController::OnInitComnpleted() { isInit = true; }

void MasterAdsController::LoadRule() {
  adSetting_level = Pref::Get(PrefKeys::AdSettingLevel);
  MyDebug::Log("ADADAD:" + adSetting_level);
  adSetting_play = Pref::Get(PrefKeys::AdSettingPlay);
  adSetting_time_normal = Pref::Get(PrefKeys::AdSettingTimeNormal);
  // A part that is not a number stops the reading there; what was read before it stays.
  std::vector<int32_t> parsed;
  const std::pair<const std::string*, std::vector<int32_t>*> lists[] = {
      {&adSetting_level, &adSetting_level_list},
      {&adSetting_play, &adSetting_play_list},
      {&adSetting_time_normal, &adSetting_time_normal_list},
  };
  for (const auto& [text, list] : lists) {
    // Parsed into the scratch list first, so a bad text leaves its own list, the later lists and
    // the reward time at their previous values.
    if (!ParseIntList(*text, parsed)) {
      MyDebug::LogError("Error: input string was not in a correct format: " + *text);
      return;
    }
    *list = parsed;
  }
  adSetting_time_reward = Pref::Get(PrefKeys::AdSettingTimeReward);
}

PacingSettings MasterAdsController::Settings() const {
  return PacingSettings{adSetting_level_list, adSetting_play_list, adSetting_time_normal_list, adSetting_time_reward};
}

bool MasterAdsController::isAllowShowInter(bool overwrite) {
  if (overwrite) return true;
  int unlocked = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  MasterControl* hub = masterControl.Get();
  if (hub && hub->mainLevelCount) unlocked = std::min(unlocked, hub->mainLevelCount());
  // The newest unlocked level is not passed yet: 12 unlocked means 11 passed. The cap above keeps
  // the count within the hub's main levels.
  const int levelsPassed = unlocked - 1;

  engine::DateTime clock = engine::DateTime::FromLocal(1990, 1, 1);
  if (std::optional<std::string> stored = Pref::Find(PrefKeys::TimeToShowAds)) {
    std::optional<engine::DateTime> parsed = engine::DateTime::ParseLocalText(*stored);
    if (!parsed) {
      MyDebug::Log("Error: String was not recognized as a valid DateTime: " + *stored);
      return false;
    }
    clock = *parsed;
  }
  // Negative while the clock lies ahead of now, as SetRewardUser leaves it; the time condition
  // then fails for any non-negative requirement, and only the count can allow an ad.
  const int64_t elapsed = engine::WallClock::Now() - clock;
  MyDebug::Log("<><><><>LEVEL :" + std::to_string(levelsPassed) + " || TIME AD :" + std::to_string(elapsed));
  PacingVerdict v = DecideInterstitial(Settings(), levelsPassed, elapsed, countGame, isReward);
  if (!v.error.empty()) {
    MyDebug::Log("Error: " + v.error);
    return false;
  }
  if (v.band >= 0)
    MyDebug::Log("CHECK TIME : count: " + std::to_string(countGame) + " \ttime: " + std::to_string(v.requiredTime));
  return v.allow;
}

// True means the request was accepted, not that an ad is on screen. Update shows it once an
// adapter is recorded as loaded.
bool MasterAdsController::ShowInterstitial(Panel* panel) {
  if (!isProduc) return false;
  SetIsAd(true);
  MyDebug::Log("-------------------------SHOW INTERSTITIAL AD: !!!!--------------------");
  MasterControl* hub = masterControl.Get();
  // The development mode refuses with the flag left up, as it always has.
  if (hub && hub->adsState == AdsState::UnlockAll) return false;
  if (!isAllowShowInter(false)) {
    MyDebug::Log("-<<<<<<<<<<<<<<<<<<<<NOT ALLOW SHOW INTERSTITIAL AD: !!!!");
    // An ad already on screen still needs the flag, so the refusal lowers it only when there is
    // none.
    if (!fullScreenOnScreen) SetIsAd(false);
    return false;
  }
  Pref::Delete(PrefKeys::TimeToShowAds);
  MyDebug::Log("->>>>>>>>>>>>>>>>>>>>>>>>>>>>ALLOW SHOW INTERSTITIAL AD: !!!!");
  // Stored before the load is asked for, so that a result arriving during that call already finds
  // the panel to show.
  currentPanel = panel;
  showInterstitial = true;
  if (!currentLoadedInterstitialCtr) LoadInterstitial();
  return true;
}

// Records the result and leaves the work to later steps: Update shows the waiting panel, and
// HandleLoadResults restarts the pacing. The panel comes after a failure too, so the player is not
// held up by a missing ad.
void MasterAdsController::InterstitialCallback(bool showResult) {
  MyDebug::Log(std::string("CALL BACK ") + (showResult ? "True" : "False"));
  if (currentPanel) canShow = true;
  // Ends the extra waiting time that a rewarded ad added to the rule.
  isReward = false;
  (showResult ? chk : chk2) = true;
  if (!fullScreenOnScreen) SetIsAd(false);
}

// Runs from FixedUpdate, and from Update while the game is frozen. Each flag is lowered as it is
// taken, so one result is not handled twice.
void MasterAdsController::HandleLoadResults() {
  if (chk) {
    chk = false;
    if (fisrtRun) {
      fisrtRun = false;
    } else {
      MyDebug::LogError("Set Time");
      Pref::SetDateTime(PrefKeys::TimeToShowAds, engine::WallClock::Now());
      if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("ADS_INTERSTITIAL");
      ResetCountGame();
    }
  }
  // A failure restarts the clock and the count as well, so the next attempt waits for the band's
  // time or count again.
  if (chk2) {
    chk2 = false;
    MyDebug::LogError("Set Time");
    Pref::SetDateTime(PrefKeys::TimeToShowAds, engine::WallClock::Now());
    ResetCountGame();
  }
}

void MasterAdsController::FixedUpdate() { HandleLoadResults(); }

void MasterAdsController::ShowRewardedVideo() {
  MasterControl* hub = masterControl.Get();
  if (!isProduc) {
    // Ads are off in this build: the caller hears at once that none came.
    if (hub) hub->OnFail();
    return;
  }
  MyDebug::Log("SHOW REWARD MAC");
  SetIsAd(true);
  showReward = true;
  if (currentLoadedRewardCtr) SetRewardUser();
  else LoadRewardedVideo();
}

// The clock is set ahead by the reward time, and isReward adds that time to the requirement. With
// a band time of 60 and a reward time of 30, elapsed starts at -30 and must reach 90, which takes
// 120 seconds.
void MasterAdsController::SetRewardUser() {
  isReward = true;
  Pref::SetDateTime(PrefKeys::TimeToShowAds,
                    engine::WallClock::Now().AddSeconds(static_cast<int64_t>(adSetting_time_reward)));
}

void MasterAdsController::SetInterstitialTimer(float value) {
  MyDebug::Log("SET TIMER:" + std::to_string(value));
  interstitialTimer = value;
}

void MasterAdsController::Update() {
  // Real time throughout: the game may be frozen while the player waits for an ad.
  const float dt = engine::Time::unscaledDeltaTime();
  if (isInit) {
    if (IAdsController* first = First()) {
      MyDebug::Log("LOAD INTER FIRST");
      first->LoadInterstitial();
      MyDebug::Log("LOAD INTER FIRST DONE");
      MyDebug::Log("LOAD REWARD FIRST");
      first->LoadRewardedVideo();
      MyDebug::Log("LOAD REWARD FIRST DONE");
    }
    ShowBanner();
    isInit = false;
  }
  if (canShow) {
    // Lowered before the panel is called, so a result that comes in during ShowAfterAd is kept for
    // the next frame.
    canShow = false;
    if (Panel* p = currentPanel.Get()) p->ShowAfterAd();
    currentPanel.Reset();
  }
  // No physics step comes while the game is frozen; the results must not wait for one.
  if (engine::Time::timeScale() <= 0) HandleLoadResults();
  if (interstitialTimer > 0) interstitialTimer -= dt;
  if (showBanner) {
    // The banner is shown about four seconds after the request, whether or not a load has been
    // reported. With no loaded adapter recorded, the last one in the list is asked.
    if (bannerAdWaitTime < 4) {
      bannerAdWaitTime += dt;
    } else {
      showBanner = false;
      bannerAdWaitTime = 0;
      IAdsController* banner = Adapter(currentLoadedBannerCtr);
      if (!banner && !adsControllers.empty()) banner = Adapter(adsControllers.back());
      if (banner) banner->ShowBanner();
    }
  }
  if (IAdsController* inter = Adapter(currentLoadedInterstitialCtr); inter && showInterstitial) {
    // Flag and handle are cleared before the call; an adapter that reports a newly loaded ad from
    // inside it would otherwise have its entry wiped.
    showInterstitial = false;
    currentLoadedInterstitialCtr.Reset();
    inter->ShowInterstitial();
  }
  if (IAdsController* reward = Adapter(currentLoadedRewardCtr); reward && showReward) {
    showReward = false;
    currentLoadedRewardCtr.Reset();
    SetRewardUser();
    // Nothing reached the screen: the caller hears false instead of waiting for ever.
    if (!reward->ShowRewardedVideo()) OnFail();
  } else if (showReward) {
    // A rewarded ad gets about half a second to load before the request is given up.
    if (rewardedAdWaitTime > 0.5f) {
      rewardedAdWaitTime = 0;
      // Lowered before the timeout is reported: the caller's callback may ask for another ad, and
      // that new request must survive.
      showReward = false;
      OnRewardedTimeout();
    } else {
      rewardedAdWaitTime += dt;
    }
  }
}

void MasterAdsController::OnRewardedTimeout() {
  if (MasterControl* hub = masterControl.Get()) {
    // The check answers some frames later, so its callback holds a handle to the hub. OnFail below
    // does not wait for it: the caller hears false first, and the no-internet panel may follow.
    engine::Handle<MasterControl> h(hub);
    hub->CheckInternet(
        [h](bool) {
          MasterControl* m = h.Get();
          if (m && !m->isConnected)
            if (UINoInternetPanel* panel = UINoInternetPanel::instance()) panel->SetUp();
        },
        true);
  }
  OnFail();
}

void MasterAdsController::OnRewarded() {
  MyDebug::Log("ON REWARD MAC");
  if (MasterControl* hub = masterControl.Get()) hub->OnRewardedAd();
  fullScreenOnScreen = false;
  SetIsAd(false);
  LoadRewardedVideo();
}

void MasterAdsController::OnFail() {
  if (MasterControl* hub = masterControl.Get()) hub->OnFail();
  LoadRewardedVideo();
  // A failed request must not lower the flag under another ad that is still on screen.
  if (!fullScreenOnScreen) SetIsAd(false);
}

void MasterAdsController::OnFullScreenShown() {
  fullScreenOnScreen = true;
  SetIsAd(true);
}

void MasterAdsController::OnFullScreenClosed() {
  fullScreenOnScreen = false;
  SetIsAd(false);
}

void MasterAdsController::LoadRewardedVideo() {
  // An ad that is loaded and not yet shown is kept instead of being requested again.
  if (currentLoadedRewardCtr) return;
  MyDebug::Log("LOAD REWARD MAC");
  if (IAdsController* first = First()) first->LoadRewardedVideo();
}

bool MasterAdsController::ShowBanner() {
  if (!isProduc) return false;
  MyDebug::Log("SHOW BANNER MAC");
  showBanner = true;
  if (!currentLoadedBannerCtr) LoadBanner();
  return true;
}

void MasterAdsController::HideBanner() {
  MyDebug::Log("HIDE BANNER MAC");
  if (IAdsController* first = First()) first->HideBanner();
  if (AdPanel* backdrop = AdPanel::Live()) backdrop->gameObject()->SetActive(false);
}

void MasterAdsController::LoadBanner() {
  MyDebug::Log("LOAD BANNER MAC");
  if (IAdsController* first = First()) first->LoadBanner();
}

void MasterAdsController::LoadInterstitial() {
  MyDebug::Log("LOAD INTER MAC");
  if (currentLoadedInterstitialCtr) return;
  if (IAdsController* first = First()) first->LoadInterstitial();
}

bool MasterAdsController::IsInterstitialReady() {
  IAdsController* first = First();
  return first && first->IsInterstitialReady();
}

void MasterAdsController::LoadInterstitialEvents() {
  if (IAdsController* first = First()) first->LoadInterstitialEvents();
}

// Clears the count in memory and the stored one together, so the two agree after a reset.
void MasterAdsController::ResetCountGame() {
  countGame = 0;
  Pref::Set(PrefKeys::CountGameToShowAds, 0);
}

}  // namespace game
