#include "game/common/PendingParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"

namespace game::pending {

using engine::Instances::Call;
using engine::Instances::CallOn;


namespace {
// Opens the named panel's SetUp when it exists; silent otherwise, as the caller stays put.
bool OpenIfBuilt(const char* type) {
  engine::Component* panel = engine::Instances::Find(type);
  if (!panel) return false;
  CallOn(panel, type, "SetUp");
  return true;
}
}  // namespace

bool UIDailyGiftPanel_SetUp() { return OpenIfBuilt("UIDailyGiftPanel"); }
bool SettingPanel_SetUp() { return OpenIfBuilt("SettingPanel"); }
bool SpinPanel_SetUp() { return OpenIfBuilt("SpinPanel"); }


void MasterControl_ShowInterstitialAd() { Call("MasterControl", "ShowInterstitialAd"); }
void MasterControl_OpenURL(const std::string& link) { Call("MasterControl", "OpenURL", {link}); }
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

void PausePanel_SetUp() { Call("PausePanel", "SetUp"); }
void SettingPanel_CloseIfOpen() {
  engine::Component* panel = engine::Instances::Find("SettingPanel");
  if (panel && panel->gameObject()->activeSelf()) CallOn(panel, "SettingPanel", "Close");
}

}  // namespace game::pending
