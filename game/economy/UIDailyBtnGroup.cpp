/*
 * Presents one day of a daily reward list. Setup writes what stays fixed, the day's title, amount
 * and icon, and the three state methods then switch glow, tick, background and text colour. They
 * decide nothing themselves: the caller must choose the state that fits the day.
 */
#include "game/economy/UIDailyBtnGroup.h"

#include "engine/core/GameObject.h"
#include "game/common/Texts.h"
#include "game/ui/GameUI.h"

#include <string>

namespace game {

void UIDailyBtnGroup::Reflect(engine::TypeBuilder<UIDailyBtnGroup>& t) {
  t.Field("dayText", &UIDailyBtnGroup::dayText)
      .Field("rewardText", &UIDailyBtnGroup::rewardText)
      .Field("dayImg", &UIDailyBtnGroup::dayImg)
      .Field("rewardImg", &UIDailyBtnGroup::rewardImg)
      .Field("tickComplete", &UIDailyBtnGroup::tickComplete)
      .Field("anim", &UIDailyBtnGroup::anim)
      .Field("todaySprite", &UIDailyBtnGroup::todaySprite)
      .Field("doneSprite", &UIDailyBtnGroup::doneSprite)
      .Field("tomorrowSprite", &UIDailyBtnGroup::tomorrowSprite)
      .Field("normalColorText", &UIDailyBtnGroup::normalColorText)
      .Field("claimedColorText", &UIDailyBtnGroup::claimedColorText)
      .Method("ActiveNoClaim", &UIDailyBtnGroup::ActiveNoClaim)
      .Method("DeactiveNoClaimed", &UIDailyBtnGroup::DeactiveNoClaimed)
      .Method("DeactiveClaim", &UIDailyBtnGroup::DeactiveClaim);
}
FILCH_REGISTER(UIDailyBtnGroup)

void UIDailyBtnGroup::Setup(int32_t id, const RewardData& reward) {
  const std::string font = LocalizedDefaultFont();
  if (engine::Text* day = dayText.Get()) {
    day->font = font;
    // The id counts from zero, so id 0 is titled as day 1.
    day->text = LevelTitle(LocalizedText("/Daily/Day", "Day {0}"), id + 1);
  }
  if (engine::Text* amount = rewardText.Get()) {
    amount->font = font;
    amount->text = "x" + std::to_string(reward.amount);
  }
  if (engine::Image* icon = rewardImg.Get()) icon->SetSprite(reward.icon);
}

// Background and amount colour change together here, so every state sets both and none inherits
// them from the one before.
void UIDailyBtnGroup::Look(const engine::AssetPath& sprite, bool claimedColour) {
  if (engine::Image* img = dayImg.Get()) img->SetSprite(sprite);
  if (engine::Text* amount = rewardText.Get()) amount->SetColor(claimedColour ? claimedColorText : normalColorText);
}

// With the aura the day glows on today's sprite in the normal colour; without it, the done sprite
// and claimed colour apply.
void UIDailyBtnGroup::ActiveNoClaim(bool activeAura) {
  if (engine::GameObject* glow = anim.Get()) glow->SetActive(activeAura);
  if (!activeAura)
    if (engine::GameObject* tick = tickComplete.Get()) tick->SetActive(false);
  Look(activeAura ? todaySprite : doneSprite, !activeAura);
}

void UIDailyBtnGroup::DeactiveNoClaimed() {
  if (engine::GameObject* glow = anim.Get()) glow->SetActive(false);
  if (engine::GameObject* tick = tickComplete.Get()) tick->SetActive(false);
  Look(tomorrowSprite, false);
}

// The only state that turns the tick on.
void UIDailyBtnGroup::DeactiveClaim() {
  if (engine::GameObject* glow = anim.Get()) glow->SetActive(false);
  if (engine::GameObject* tick = tickComplete.Get()) tick->SetActive(true);
  Look(doneSprite, true);
}

}  // namespace game
