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

// The result and hint panels.
void ResultPanel_ChangeWinText(const std::string& text);
void ResultPanel_SetUp(int32_t level, int32_t earnedCoin);
void ResultPanelFail_SetUp(int32_t level);
// The hint offer, opened when a hint is asked for with none held.
void OverHintPanel_SetUp(bool overrideBack);
void HintPanel_SetUp(const std::string& text, bool overrideBack);
void HintPanel_SetUpImage(const engine::AssetPath& sprite, bool overrideBack);
void SelectLevelPanel_SetUp(int32_t mode);
void FinishEndlessPanel_SetUp(const std::string& text);

// Reward effects, currencies, review.
void EffectManager_PlayFireWork();
void EffectManager_StopFireWork();
void EffectManager_StopFireWork2();
void EffectManager_PlayFireWork2();
void CoinManager_AddCoin(int32_t amount);
void CoinManager_AddHint(int32_t amount);
void GameReviewController_ShowReview();

// Services: the hub, ad pacing, analytics.
void MasterControl_ShowInterstitialAd();
// A rewarded ad; `done` hears true when it was watched to its reward, false when none could be shown.
void MasterControl_ShowRewardedAd(std::function<void(bool)> done);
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
// True when a home screen exists and is on screen.
bool Home_IsOpen();
void Home_Deactive();
void Home_PostInit(engine::Component* home);
void Home_SetUp(engine::Component* home);
void Home_Show(engine::Component* home);
void Home_Hide(engine::Component* home);

}  // namespace game::pending
