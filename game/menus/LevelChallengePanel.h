// A side mode's levels in pages of twenty: the highest playable level marked, the ones before it
// open, the rest locked; or, while the mode has no level open, a notice with the main level to
// play instead.
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <vector>

namespace game {

class LevelButton : public engine::Component {
  FILCH_COMPONENT(LevelButton, engine::Component)
 public:
  int32_t level = 0;  // 0-based
  engine::Handle<engine::Text> levelText;
  engine::Handle<engine::Image> panelImg;
  engine::AssetPath lockedSprite;
  engine::AssetPath unlockedSprite;
  engine::AssetPath currentSprite;
  bool isLocked = true;
  engine::Handle<engine::GameObject> lockStage;
  engine::Handle<engine::GameObject> completeStage;
  engine::Handle<engine::GameObject> questionStage;  // the level to play next

  void SetUp(int32_t level, bool isSelected, bool isUnlocked);
  // A locked button says why; an open one plays through the panel.
  void Select();
};

class LevelChallengePanel : public Panel {
  FILCH_COMPONENT(LevelChallengePanel, Panel)
 public:
  static LevelChallengePanel* Instance() { return Singleton<LevelChallengePanel>::Get(); }

  std::vector<engine::Handle<LevelButton>> buttons;
  engine::Handle<engine::Text> modeNameText;
  engine::Handle<engine::Text> normalLevelText;
  engine::Handle<engine::Text> pageText;
  engine::Handle<engine::GameObject> unlockObj;
  engine::Handle<engine::GameObject> lockObj;
  engine::Handle<engine::GameObject> nextBtn;
  engine::Handle<engine::GameObject> prevBtn;
  engine::Handle<engine::Image> modePreviewImg;
  int32_t levelPerPage = 20;
  GameMode currentMode = GameMode::Mode1;
  int32_t current = 0;  // page index from 0

  void PostInit() override;
  void OnDestroy() override;
  void SetUp(GameMode mode);
  void PrepareButton(GameMode mode);
  void SetText(GameMode mode);
  void Next();
  void Previous();
  void OnSelected(LevelButton* button);
  void PlayNormalLevel();
  void OnClickQuitBtn();

 private:
  int LevelCount(GameMode mode) const;
  // Each button's x as laid out, so a right-to-left language can put the first level on the right.
  std::vector<float> columnX_;
};

}  // namespace game
