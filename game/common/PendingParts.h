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

// The HUD of a level.
void GameUI_SetUp(int32_t level);
void GameUI_Active();
void GameUI_Deactive();
void GameUI_Close();
void GameUI_ShowResult(int32_t level, int32_t coins);
void GameUI_ShowResultFail(int32_t level, int32_t coins);
void GameUI_UpdateHint();
void GameUI_SetCanBack(bool on);

// The result panels, reached by name until the HUD calls them by type.
void ResultPanel_SetUp(int32_t level, int32_t earnedCoin);
void ResultPanelFail_SetUp(int32_t level);
// The hint offer, opened by the hint button with no hints left.
void OverHintPanel_SetUp(bool overrideBack);
void SelectLevelPanel_SetUp(int32_t mode);
void FinishEndlessPanel_SetUp(const std::string& text);
// Whether the lose panel is on screen, and its retry once a heart is there.
bool ResultPanelFail_IsActive();
void ResultPanelFail_UpdateButton();

// Reward effects, currencies and the coin shop, built now, by name for the parts that are built at
// the same time as them; review.
void EffectManager_PlayFireWork2();
void CoinManager_AddCoin(int32_t amount);
void CoinManager_AddHint(int32_t amount);
// The hint balance; 0 when there is no manager.
int32_t CoinManager_GetHint();
void CoinShopPanel_SetUp();

// Lives: the stock as the heart manager counts it (empty without one), a heart granted, and the
// panel that sells hearts.
std::optional<int32_t> HeartManager_currentHeart();
void HeartManager_AddHeart(int32_t amount);
void HeartPanel_SetUp();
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
