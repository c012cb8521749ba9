/*
 * Publishes the menu of the newest scene and prepares its home screen in Awake; SetUp then
 * refreshes that screen before showing it.
 */
#include "game/app/MenuController.h"


namespace game {

void MenuController::Reflect(engine::TypeBuilder<MenuController>& t) {
  t.Field("home", &MenuController::home).Method("SetUp", &MenuController::SetUp);
}
FILCH_REGISTER(MenuController)

void MenuController::Awake() {
  Singleton<MenuController>::Claim(this, SecondInstance::LastWins);
  if (Home* h = home.Get()) h->PostInit();
}

void MenuController::SetUp() {
  Home* h = home.Get();
  if (!h) return;
  h->SetUp();
  h->Show();
}

}  // namespace game
