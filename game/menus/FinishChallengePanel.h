// Opens when the last open level of a side mode is won: the mode is done for now, and the main
// levels open more of it.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <array>

namespace game {

class FinishChallengePanel : public Panel {
  FILCH_COMPONENT(FinishChallengePanel, Panel)
 public:
  // The last one initialised wins.
  static FinishChallengePanel* Instance() { return Singleton<FinishChallengePanel>::Get(); }

  engine::Handle<engine::Text> modeText;
  engine::Handle<engine::Image> previewImg;
  std::array<engine::AssetPath, 3> previewSprites;  // Mode1 first
  engine::AssetPath clip;

  void PostInit() override;
  void OnBack() override;
  // A side mode only; the main mode is logged and ignored.
  void SetUp(GameMode mode);
  void PlayNormalLevel();
  void OnClickHome();
  void OnClickShop();

 private:
  void CloseNow();
};

}  // namespace game
