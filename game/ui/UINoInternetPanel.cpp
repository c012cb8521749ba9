/*
 * Opens the notice and holds the level's taps until Deactive, which Hide calls itself when there
 * is no active animator.
 */
#include "game/ui/UINoInternetPanel.h"

namespace game {

void UINoInternetPanel::Reflect(engine::TypeBuilder<UINoInternetPanel>& t) {
  t.Method("SetUp", &UINoInternetPanel::SetUp);
}
FILCH_REGISTER(UINoInternetPanel)

void UINoInternetPanel::PostInit() { Singleton<UINoInternetPanel>::Claim(this, SecondInstance::LastWins); }

void UINoInternetPanel::SetUp() {
  Show();
  SetCanTap(false);
}

void UINoInternetPanel::Deactive() {
  PlayClick();
  Panel::Deactive();
  SetCanTap(true);
}

}  // namespace game
