/*
 * Shows or hides the marker whenever the component is enabled, using SpinPanel's own free-spin
 * rule; between enables it is not refreshed here.
 */
#include "game/economy/SpinNoticeCheck.h"

#include "engine/core/WallClock.h"
#include "game/economy/SpinPanel.h"

namespace game {

void SpinNoticeCheck::Reflect(engine::TypeBuilder<SpinNoticeCheck>& t) {
  t.Field("noticeObj", &SpinNoticeCheck::noticeObj);
}
FILCH_REGISTER(SpinNoticeCheck)

void SpinNoticeCheck::OnEnable() {
  if (engine::GameObject* notice = noticeObj.Get()) notice->SetActive(SpinPanel::FreeSpinReady(engine::WallClock::Now()));
}

}  // namespace game
