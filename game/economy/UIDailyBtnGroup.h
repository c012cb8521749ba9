// One day tile of the seven-day gift calendar: its day caption, the gift's amount and picture, and
// its look as today's gift, a claimed day or a day still to come.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardData.h"

namespace game {

class UIDailyBtnGroup : public engine::Component {
  FILCH_COMPONENT(UIDailyBtnGroup, engine::Component)
 public:
  engine::Handle<engine::Text> dayText;
  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::Image> dayImg;
  engine::Handle<engine::Image> rewardImg;  // may be absent
  engine::Handle<engine::GameObject> tickComplete;
  engine::Handle<engine::GameObject> anim;  // the glow round today's tile
  engine::AssetPath todaySprite;
  engine::AssetPath doneSprite;
  engine::AssetPath tomorrowSprite;
  engine::Color normalColorText = engine::Color::White();
  engine::Color claimedColorText = engine::Color::White();

  // id counts from 0; the caption shows it from 1.
  void Setup(int32_t id, const RewardData& reward);
  // Today's tile: true while it can be claimed (glowing), false once spent without the tick.
  void ActiveNoClaim(bool activeAura);
  // A day still to come.
  void DeactiveNoClaimed();
  // A claimed day.
  void DeactiveClaim();

 private:
  void Look(const engine::AssetPath& sprite, bool claimedColour);
};

}  // namespace game
