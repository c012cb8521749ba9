// The area behind the banner; the pacing controller takes it down whenever it hides the banner.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"

namespace game {

class AdPanel : public engine::Component {
  FILCH_COMPONENT(AdPanel, engine::Component)
 public:
  static AdPanel* Instance() { return Singleton<AdPanel>::Get(); }
  static AdPanel* Live() { return Singleton<AdPanel>::Live(); }

  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool started_ = false;
};

}  // namespace game
