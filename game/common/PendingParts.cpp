#include "game/common/PendingParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"

namespace game::pending {

using engine::Instances::Call;
using engine::Instances::CallOn;

void ResultPanel_ChangeWinText(const std::string& text) { Call("ResultPanel", "ChangeWinText", {text}); }
void ResultPanel_SetUp(int32_t level, int32_t earnedCoin) { Call("ResultPanel", "SetUp", {level, earnedCoin}); }
void ResultPanelFail_SetUp(int32_t level) { Call("ResultPanelFail", "SetUp", {level}); }
void OverHintPanel_SetUp(bool overrideBack) { Call("OverHintPanel", "SetUp", {overrideBack}); }
void HintPanel_SetUp(const std::string& text, bool overrideBack) { Call("HintPanel", "SetUp", {text, overrideBack}); }
void HintPanel_SetUpImage(const engine::AssetPath& sprite, bool overrideBack) {
  Call("HintPanel", "SetUpImage", {sprite, overrideBack});
}
void SelectLevelPanel_SetUp(int32_t mode) { Call("SelectLevelPanel", "SetUp", {mode}); }
void FinishEndlessPanel_SetUp(const std::string& text) { Call("FinishEndlessPanel", "SetUp", {text}); }

void EffectManager_PlayFireWork() { Call("EffectManager", "PlayFireWork"); }
void EffectManager_StopFireWork() { Call("EffectManager", "StopFireWork"); }
void EffectManager_StopFireWork2() { Call("EffectManager", "StopFireWork2"); }
void EffectManager_PlayFireWork2() { Call("EffectManager", "PlayFireWork2"); }
void CoinManager_AddCoin(int32_t amount) { Call("CoinManager", "AddCoin", {amount}); }
void CoinManager_AddHint(int32_t amount) { Call("CoinManager", "AddHint", {amount}); }
void GameReviewController_ShowReview() { Call("GameReviewController", "ShowReview"); }

void MasterControl_ShowInterstitialAd() { Call("MasterControl", "ShowInterstitialAd"); }

void MasterControl_ShowRewardedAd(std::function<void(bool)> done) {
  // The registry cannot carry a callback, so until the typed call replaces this no ad is shown:
  // the offer fails and whatever asked for it carries on as after a failed ad.
  engine::Log::WarnOnce("pending:MasterControl.ShowRewardedAd", "MasterControl is absent: no rewarded ad is shown");
  if (done) done(false);
}

std::optional<int32_t> MasterControl_adsState() {
  // No hub is not a fault here: the build's own state applies.
  if (!engine::Instances::Find("MasterControl")) return std::nullopt;
  auto v = engine::Instances::GetField("MasterControl", "adsState");
  if (v && std::holds_alternative<int32_t>(*v)) return std::get<int32_t>(*v);
  return std::nullopt;
}

void MasterAdsController_CountGame() {
  if (auto count = engine::Instances::GetField("MasterAdsController", "countGame");
      count && std::holds_alternative<int32_t>(*count))
    engine::Instances::SetField("MasterAdsController", "countGame", std::get<int32_t>(*count) + 1);
}

void FireBaseManager_LogEvent(const std::string& name) { Call("FireBaseManager", "LogEvent", {name}); }
void FireBaseManager_LogLevel(int32_t level, int32_t mode) { Call("FireBaseManager", "LogLevel", {level, mode}); }
void FireBaseManager_LogLevelRandom(int32_t level, int32_t mode) {
  Call("FireBaseManager", "LogLevelRandom", {level, mode});
}

void PausePanel_SetUp() { Call("PausePanel", "SetUp"); }
void SettingPanel_CloseIfOpen() {
  engine::Component* panel = engine::Instances::Find("SettingPanel");
  if (panel && panel->gameObject()->activeSelf()) CallOn(panel, "SettingPanel", "Close");
}

bool Home_isRandom() {
  auto v = engine::Instances::GetField("Home", "isRandom");
  return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}
void Home_SetIsStarted(bool on) { engine::Instances::SetField("Home", "isStarted", on); }
bool Home_IsOpen() {
  engine::Component* home = engine::Instances::Find("Home");
  return home && home->gameObject()->activeInHierarchy();
}
void Home_Deactive() { Call("Home", "Deactive"); }
void Home_PostInit(engine::Component* home) { CallOn(home, "Home", "PostInit"); }
void Home_SetUp(engine::Component* home) { CallOn(home, "Home", "SetUp"); }
void Home_Show(engine::Component* home) { CallOn(home, "Home", "Show"); }
void Home_Hide(engine::Component* home) { CallOn(home, "Home", "Hide"); }

}  // namespace game::pending
