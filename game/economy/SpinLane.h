// One segment's label on the lucky wheel: the prize's amount (or "Free hero" for a skin) and its
// icon on the segment's panel, which lights while the segment is under the pointer.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardData.h"

#include <string>

namespace game {

class SpinLane : public engine::Component {
  FILCH_COMPONENT(SpinLane, engine::Component)
 public:
  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::Image> rewardIcon;
  engine::Handle<engine::Image> panelImg;
  engine::AssetPath panelSprite;
  engine::AssetPath selectPanelSprite;

  // What a lane says for a prize.
  static std::string LaneText(const RewardData& data);

  void SetUp(const RewardData& data);
  void SetSelected(bool isSelected);
};

}  // namespace game
