// Owns the home screen for the shell: shows it when the app is ready or a level is left.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/menus/Home.h"

namespace game {

class MenuController : public engine::Component {
  FILCH_COMPONENT(MenuController, engine::Component)
 public:
  static MenuController* Instance() { return Singleton<MenuController>::Get(); }

  // The home screen component (set in the scene).
  engine::Handle<Home> home;

  void Awake() override;
  void SetUp();
};

}  // namespace game
