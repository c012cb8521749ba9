/*
 * Publishes the menu as the current instance and forwards its steps by name to the Home component:
 * PostInit on Awake, then SetUp followed by Show each time the menu is set up.
 */
#include "game/app/MenuController.h"

#include "engine/core/Instances.h"

namespace game {

void MenuController::Reflect(engine::TypeBuilder<MenuController>& t) {
  t.Field("home", &MenuController::home).Method("SetUp", &MenuController::SetUp);
}
FILCH_REGISTER(MenuController)

void MenuController::Awake() {
  instance_ = this;  // the last one made wins
  engine::Instances::Register("MenuController", this);
  engine::Instances::CallOn(home.Get(), "Home", "PostInit");
}

void MenuController::SetUp() {
  engine::Instances::CallOn(home.Get(), "Home", "SetUp");
  engine::Instances::CallOn(home.Get(), "Home", "Show");
}

}  // namespace game
