// The notice that a feature needs a connection; the game stops taking taps while it is open.
#pragma once

#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

namespace game {

class UINoInternetPanel : public Panel {
  FILCH_COMPONENT(UINoInternetPanel, Panel)
 public:
  // The last one initialised wins.
  static UINoInternetPanel* instance() { return Singleton<UINoInternetPanel>::Get(); }

  void PostInit() override;
  void SetUp();
  void Deactive() override;
};

}  // namespace game
