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

// Menus: level selection (the home screen's calls, by name until it is merged) and the end of the
// endless run.
void SelectLevelPanel_SetUp(int32_t mode);
void LevelChallengePanel_SetUp(int32_t mode);
void FinishEndlessPanel_SetUp(const std::string& text);

// Review and the skin shop.
void GameReviewController_ShowReview();
// The skin shop closes when it is open.
void ShopPanel_CloseIfOpen();

// Services: the hub, ad pacing, analytics.
void MasterControl_ShowInterstitialAd();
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

// The home screen: the registered one, and the one a menu holds by reference.
bool Home_isRandom();
void Home_SetIsStarted(bool on);
// A play button has started a level from the home screen and it is not set up yet.
bool Home_isStarted();
// True when a home screen exists and is on screen.
bool Home_IsOpen();
void Home_Deactive();
// The registered home screen, or null.
engine::Component* Home_Find();
void Home_PostInit(engine::Component* home);
void Home_SetUp(engine::Component* home);
void Home_Show(engine::Component* home);
void Home_Hide(engine::Component* home);

}  // namespace game::pending
