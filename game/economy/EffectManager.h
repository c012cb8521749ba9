// The two groups of fireworks: the first for a won level, the second for the win panel, a wheel
// prize and the mode panels. A level's set-up stops both.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/economy/FireworkBurst.h"

#include <vector>

namespace game {

class EffectManager : public engine::Component {
  FILCH_COMPONENT(EffectManager, engine::Component)
 public:
  // The first manager stays; a second one is inert.
  static EffectManager* Instance() { return Singleton<EffectManager>::Get(); }

  std::vector<engine::Handle<FireworkBurst>> fireworks;
  std::vector<engine::Handle<FireworkBurst>> fireworks2;

  void OnEnable() override;
  void OnDestroy() override;

  void PlayFireWork();
  void StopFireWork();
  // Sounds the firework too.
  void PlayFireWork2();
  void StopFireWork2();

 private:
  static void Play(std::vector<engine::Handle<FireworkBurst>>& group);
  static void Stop(std::vector<engine::Handle<FireworkBurst>>& group);
};

}  // namespace game
