// Calls into parts of the game that are not built yet, reached by type name through the engine's
// registry: absent, each logs one warning and does nothing (reads answer their default). One small
// function per call, so the part's own change deletes its entries here and the build then points
// at every caller to turn into a typed call.
#pragma once

#include "engine/core/Value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace game::pending {

// The home screen's doors to panels of later parts; each answers whether the panel was there to open.
bool UIDailyGiftPanel_SetUp();
bool SettingPanel_SetUp();
bool SpinPanel_SetUp();

// The skin shop closes when it is open.
void ShopPanel_CloseIfOpen();

// Services: the hub, ad pacing, analytics.
void MasterControl_ShowInterstitialAd();
// Hands a link to the hub, which opens the allowed ones.
void MasterControl_OpenURL(const std::string& link);
// A rewarded ad; `onDone` hears true when it was watched to its reward, false when none could be
// shown. Without the hub there is no ad: it hears false at once.
void MasterControl_ShowRewardedAd(std::function<void(bool)> onDone);
// The hub's ads state as its int value; empty when there is no hub.
std::optional<int32_t> MasterControl_adsState();
// One more game played, for ad pacing.
void MasterAdsController_CountGame();
void FireBaseManager_LogEvent(const std::string& name);
void FireBaseManager_LogLevel(int32_t level, int32_t mode);
void FireBaseManager_LogLevelRandom(int32_t level, int32_t mode);

// The pause and settings panels.
void PausePanel_SetUp();
// Closes the settings panel when it is open.
void SettingPanel_CloseIfOpen();

}  // namespace game::pending
