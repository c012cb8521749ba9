// The game's own rating question: five stars and a confirm button. Five stars lead to the store
// page; any confirmed choice stops further rating prompts.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <cstdint>
#include <vector>

namespace game {

class RatePanel : public Panel {
  FILCH_COMPONENT(RatePanel, Panel)
 public:
  // The last one initialised wins.
  static RatePanel* Instance() { return Singleton<RatePanel>::Get(); }

  std::vector<engine::Handle<engine::Image>> starImgs;  // left to right
  engine::AssetPath starActiveSprite;
  engine::AssetPath starDeactiveSprite;    // an unchosen star among the first four
  engine::AssetPath starDeactivesSprite2;  // the fifth star when unchosen
  engine::Handle<engine::Image> rateBtnImg;
  engine::Handle<engine::Button> rateBtn;
  engine::AssetPath canRateImg;  // the confirm button with a choice made
  engine::AssetPath notRateImg;
  engine::Handle<engine::GameObject> hand;     // points at the stars
  engine::Handle<engine::GameObject> endHand;  // where the hand goes for five stars
  int32_t currentStar = 0;

  void PostInit() override;
  void SetUp();
  // Star `index` 0 to 4 chosen; -1 clears the choice.
  void SetStar(int32_t index);
  void RateNow();
  void Later();
  void Close() override;
  void Deactive() override;

 private:
  engine::Vec3 handStart_{};
};

}  // namespace game
