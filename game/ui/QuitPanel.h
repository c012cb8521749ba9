// The quit confirmation that the back key opens on the home screen.
#pragma once

#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

namespace game {

class QuitPanel : public Panel {
  FILCH_COMPONENT(QuitPanel, Panel)
 public:
  // The last one initialised wins.
  static QuitPanel* Instance() { return Singleton<QuitPanel>::Get(); }
  engine::Handle<engine::Text> messageText;

  void PostInit() override;
  void SetUp();
  void Quit();
  void Close() override;
};

}  // namespace game
