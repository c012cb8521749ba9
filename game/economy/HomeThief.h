// The thief on the home screen: a stage (the thief and the camera that films it into the home
// screen's picture) that is live only while the home screen shows, dressed in the skin worn.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/common/Singleton.h"

namespace game {

class HomeThief : public engine::Component {
  FILCH_COMPONENT(HomeThief, engine::Component)
 public:
  // The last one enabled is the one on screen.
  static HomeThief* Instance() { return Singleton<HomeThief>::Live(); }

  engine::Handle<engine::GameObject> stage;
  // The loading cover over the home screen at start: the stage waits until it lifts, so the
  // thief's skeleton is not read while nobody can see him.
  engine::Handle<engine::GameObject> cover;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Puts the thief in the skin worn now.
  void Refresh();
};

}  // namespace game
