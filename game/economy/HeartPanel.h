// The out-of-hearts panel: how long until the next heart, and one heart for a rewarded ad. Opened
// by a play or retry button that finds no heart; shows a full stock when opened with one.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "game/common/Singleton.h"
#include "game/data/ChangeNotice.h"
#include "game/ui/Panel.h"

namespace game {

class HeartPanel : public Panel {
  FILCH_COMPONENT(HeartPanel, Panel)
 public:
  // The last one initialised wins.
  static HeartPanel* Instance() { return Singleton<HeartPanel>::Get(); }

  engine::Handle<engine::GameObject> fullObj;    // shown while the hearts are full
  engine::Handle<engine::GameObject> normalObj;  // shown while hearts are missing
  engine::AssetPath outOfHeartSFX;

  void PostInit() override;
  void OnDestroy() override;
  void SetUp();
  // Asks for a rewarded ad; its reward is one heart.
  void GetHeart();
  void OnUpdate(int32_t current);
  void Deactive() override;

 private:
  void OnRewarded(bool earned);
  void ShowStock();
  engine::Routine DoWait();
  ChangeNotice::Subscription onHearts_;
};

}  // namespace game
