/*
 * Claims the AdPanel singleton on the first enable only, guarded by started_, and releases it on
 * destruction.
 */
#include "game/services/AdPanel.h"

namespace game {

void AdPanel::Reflect(engine::TypeBuilder<AdPanel>&) {}
FILCH_REGISTER(AdPanel)

void AdPanel::OnEnable() {
  if (started_) return;
  started_ = true;
  Singleton<AdPanel>::Claim(this, SecondInstance::LastWins);
}

void AdPanel::OnDestroy() { Singleton<AdPanel>::Release(this); }

}  // namespace game
