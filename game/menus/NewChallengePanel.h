// Opens in place of the win panel's Next when a first finish of a main level opens a side mode:
// play the new mode now, or carry on with the main levels.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <array>
#include <optional>

namespace game {

class NewChallengePanel : public Panel {
  FILCH_COMPONENT(NewChallengePanel, Panel)
 public:
  // The last one initialised wins.
  static NewChallengePanel* Instance() { return Singleton<NewChallengePanel>::Get(); }

  GameMode currentMode = GameMode::Mode1;
  engine::Handle<engine::Text> totalHintText;
  engine::Handle<engine::Text> modeText;
  engine::Handle<engine::Text> lvText;
  engine::Handle<engine::Image> previewImg;
  engine::Handle<engine::Image> backgroundPreview;
  // One picture per side mode, Mode1 first.
  std::array<engine::AssetPath, 3> previewSprites;
  std::array<engine::AssetPath, 3> backgroundSprite;

  void PostInit() override;
  void OnBack() override;
  // A side mode only; the main mode is logged and ignored.
  void SetUp(GameMode mode);
  void PlayNow();
  void ContinueNormalMode();
  void OnClickHome();
  void OnClickShop();

 private:
  // Shut at once, off the back stack, so nothing stale is left for the next back press.
  void CloseNow();
};

// 0..2 for a side mode, nothing for the main mode or a value outside the enumeration.
std::optional<size_t> SideModeIndex(GameMode mode);

}  // namespace game
