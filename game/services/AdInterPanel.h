// A full-screen promotion of another of our apps, shown over a frozen game at most every three
// minutes to players well into the normal levels. No flow of the game opens it yet.
#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

namespace game {

class AdInterPanel : public Panel {
  FILCH_COMPONENT(AdInterPanel, Panel)
 public:
  static AdInterPanel* Instance() { return Singleton<AdInterPanel>::Get(); }

  float current = 0.5f;  // the music volume to restore
  engine::DateTime lastTime;

  void PostInit() override;
  // Answers whether the promotion opened.
  bool SetUp();
  void Close() override;
  void OpenURL();
};

}  // namespace game
