// The offer when the player asks for a hint with none left: this level's hint for a rewarded ad.
// The game stays frozen while it is open.
#pragma once

#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

namespace game {

class OverHintPanel : public Panel {
  FILCH_COMPONENT(OverHintPanel, Panel)
 public:
  // The last one initialised wins.
  static OverHintPanel* Instance() { return Singleton<OverHintPanel>::Get(); }

  void PostInit() override;
  void SetUp(bool overrideBackKey);
  void WatchAds();
  void Deactive() override;
  void DelayCanTap();

 private:
  // The ad paid: this level's hints are free from now on, and the hint shows.
  void GrantHint();
};

}  // namespace game
