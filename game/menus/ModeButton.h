// The side modes' doors on the home screen: each button shows its lock until the main levels reach
// its threshold, then the mode's name and a notice while an open level waits.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"

#include <vector>

namespace game {

class ModeButton : public engine::Component {
  FILCH_COMPONENT(ModeButton, engine::Component)
 public:
  GameMode mode = GameMode::Mode1;
  engine::Handle<engine::GameObject> notiObj;  // the mode has an open level not reached yet
  // Unlocked main levels the mode needs: the first threshold of its unlock row plus one, so the
  // button opens exactly when the mode's first ten levels do.
  int32_t levelToUnlockMode = 15;
  engine::Handle<engine::Image> currentSprite;
  engine::AssetPath lockSprite;
  engine::AssetPath unlockSprite;
  // The mode's name when open, the level it opens at while locked.
  engine::Handle<engine::Text> captionText;
  engine::Handle<engine::GameObject> lockIcon;

  void OnEnable() override;
  void Refresh();
  void OnSelected();
};

class ModeButtonManager : public engine::Component {
  FILCH_COMPONENT(ModeButtonManager, engine::Component)
 public:
  engine::Handle<engine::GameObject> holder;
  std::vector<engine::Handle<ModeButton>> buttons;

  void SetUp();
  // Every button reads the progress afresh.
  void Refresh();
  void OnSelected(GameMode mode);
};

}  // namespace game
