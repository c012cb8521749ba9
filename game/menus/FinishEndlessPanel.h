// Says there is no further level to play yet; closing it goes home.
#pragma once

#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <string>

namespace game {

class FinishEndlessPanel : public Panel {
  FILCH_COMPONENT(FinishEndlessPanel, Panel)
 public:
  // The last one initialised wins.
  static FinishEndlessPanel* Instance() { return Singleton<FinishEndlessPanel>::Get(); }

  engine::Handle<engine::Text> messageText;

  void PostInit() override;
  void SetUp(std::string message);
  void Close() override;
};

}  // namespace game
