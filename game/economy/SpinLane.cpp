#include "game/economy/SpinLane.h"

#include "game/common/Texts.h"

namespace game {

void SpinLane::Reflect(engine::TypeBuilder<SpinLane>& t) {
  t.Field("rewardText", &SpinLane::rewardText)
      .Field("rewardIcon", &SpinLane::rewardIcon)
      .Field("panelImg", &SpinLane::panelImg)
      .Field("panelSprite", &SpinLane::panelSprite)
      .Field("selectPanelSprite", &SpinLane::selectPanelSprite)
      .Method("SetSelected", &SpinLane::SetSelected);
}
FILCH_REGISTER(SpinLane)

std::string SpinLane::LaneText(const RewardData& data) {
  if (data.currency == Currency::Skin) return LocalizedText("/Common/FreeHeroText", "Free hero");
  // The currency is told by the icon beside the amount.
  return "+" + std::to_string(data.amount);
}

void SpinLane::SetUp(const RewardData& data) {
  if (engine::Text* text = rewardText.Get()) {
    text->font = LocalizedDefaultFont();
    // An amount is isolated left to right, or a right-to-left label puts its sign after it ("10+").
    text->text = data.currency == Currency::Skin ? LaneText(data) : "\u2066" + LaneText(data) + "\u2069";
  }
  if (engine::Image* icon = rewardIcon.Get()) icon->SetSprite(data.icon);
  gameObject()->SetActive(true);
  SetSelected(false);
}

void SpinLane::SetSelected(bool isSelected) {
  if (engine::Image* panel = panelImg.Get()) panel->SetSprite(isSelected ? selectPanelSprite : panelSprite);
}

}  // namespace game
