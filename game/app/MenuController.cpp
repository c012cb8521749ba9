#include "game/app/MenuController.h"

#include "game/common/PendingParts.h"

namespace game {

void MenuController::Reflect(engine::TypeBuilder<MenuController>& t) {
  t.Field("home", &MenuController::home).Method("SetUp", &MenuController::SetUp);
}
FILCH_REGISTER(MenuController)

void MenuController::Awake() {
  Singleton<MenuController>::Claim(this, SecondInstance::LastWins);
  pending::Home_PostInit(home.Get());
}

void MenuController::SetUp() {
  pending::Home_SetUp(home.Get());
  pending::Home_Show(home.Get());
}

}  // namespace game
