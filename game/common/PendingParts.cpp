#include "game/common/PendingParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"

namespace game::pending {

using engine::Instances::Call;
using engine::Instances::CallOn;

void GameUI_SetUp(int32_t level) { Call("GameUI", "SetUp", {level}); }
void GameUI_Active() { Call("GameUI", "Active"); }
void GameUI_Deactive() { Call("GameUI", "Deactive"); }
void GameUI_Close() { Call("GameUI", "Close"); }
void GameUI_ShowResult(int32_t level, int32_t coins) { Call("GameUI", "ShowResult", {level, coins}); }
void GameUI_ShowResultFail(int32_t level, int32_t coins) { Call("GameUI", "ShowResultFail", {level, coins}); }
void GameUI_UpdateHint() { Call("GameUI", "UpdateHint"); }
void GameUI_SetCanBack(bool on) { engine::Instances::SetField("GameUI", "canBack", on); }

void ResultPanel_SetUp(int32_t level, int32_t earnedCoin) { Call("ResultPanel", "SetUp", {level, earnedCoin}); }
void ResultPanelFail_SetUp(int32_t level) { Call("ResultPanelFail", "SetUp", {level}); }
void OverHintPanel_SetUp(bool overrideBack) { Call("OverHintPanel", "SetUp", {overrideBack}); }
void SelectLevelPanel_SetUp(int32_t mode) { Call("SelectLevelPanel", "SetUp", {mode}); }
void FinishEndlessPanel_SetUp(const std::string& text) { Call("FinishEndlessPanel", "SetUp", {text}); }
bool ResultPanelFail_IsActive() {
  engine::Component* panel = engine::Instances::Find("ResultPanelFail");
  return panel && panel->gameObject()->activeInHierarchy();
}
void ResultPanelFail_UpdateButton() { Call("ResultPanelFail", "UpdateButton"); }

void EffectManager_PlayFireWork2() { Call("EffectManager", "PlayFireWork2"); }
void CoinManager_AddCoin(int32_t amount) { Call("CoinManager", "AddCoin", {amount}); }
void CoinManager_AddHint(int32_t amount) { Call("CoinManager", "AddHint", {amount}); }
int32_t CoinManager_GetHint() {
  auto v = Call("CoinManager", "GetHint");
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : 0;
}
void CoinShopPanel_SetUp() { Call("CoinShopPanel", "SetUp"); }

std::optional<int32_t> HeartManager_currentHeart() {
  if (!engine::Instances::Find("HeartManager")) return std::nullopt;
  auto v = engine::Instances::GetField("HeartManager", "currentHeart");
  if (v && std::holds_alternative<int32_t>(*v)) return std::get<int32_t>(*v);
  return std::nullopt;
}
void HeartManager_AddHeart(int32_t amount) { Call("HeartManager", "AddHeart", {amount}); }
void HeartPanel_SetUp() { Call("HeartPanel", "SetUp"); }
void GameReviewController_ShowReview() { Call("GameReviewController", "ShowReview"); }

void MasterControl_ShowInterstitialAd() { Call("MasterControl", "ShowInterstitialAd"); }
void MasterControl_ShowRewardedAd(std::function<void(bool)> onDone) {
  // A callback cannot travel by name: until the hub is built, every rewarded ad fails.
  engine::Log::WarnOnce("absent:MasterControl.ShowRewardedAd", "MasterControl is absent: no rewarded ad can be shown");
  if (onDone) onDone(false);
}

void ShopPanel_CloseIfOpen() {
  engine::Component* shop = engine::Instances::Find("ShopPanel");
  if (shop && shop->gameObject()->activeInHierarchy()) CallOn(shop, "ShopPanel", "Close");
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
