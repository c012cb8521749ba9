// A level's hint over a frozen game: a text or a picture, never both.
#pragma once

#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <string>

namespace game {

class HintPanel : public Panel {
  FILCH_COMPONENT(HintPanel, Panel)
 public:
  // The last one initialised wins.
  static HintPanel* Instance() { return Singleton<HintPanel>::Get(); }
  engine::Handle<engine::Text> messageText;
  engine::Handle<engine::Image> hintImg;

  void PostInit() override;
  void SetUp(std::string message, bool overrideBackKey);
  // A picture hint, shown at the picture's own size (scene data calls it "SetUpImage").
  void SetUp(engine::AssetPath hintSprite, bool overrideBackKey);
  void Deactive() override;
  void ChangeCanTap();
};

}  // namespace game
