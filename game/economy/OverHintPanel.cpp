#include "game/economy/OverHintPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "game/app/Controller.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/level/LevelMap.h"
#include "game/services/MasterControl.h"
#include "game/ui/BackButtonController.h"
#include "game/services/FireBaseManager.h"

namespace game {

void OverHintPanel::Reflect(engine::TypeBuilder<OverHintPanel>& t) {
  t.Method("SetUp", &OverHintPanel::SetUp)
      .Method("WatchAds", &OverHintPanel::WatchAds)
      .Method("DelayCanTap", &OverHintPanel::DelayCanTap);
}
FILCH_REGISTER(OverHintPanel)

void OverHintPanel::PostInit() {
  Singleton<OverHintPanel>::Claim(this, SecondInstance::LastWins);
}

void OverHintPanel::SetUp(bool overrideBackKey) {
  engine::Time::SetTimeScale(0);
  overrideBack = overrideBackKey;
  Show();
  SetCanTap(false);
}

void OverHintPanel::WatchAds() {
  PlayClick();
  if (CurrentAdsState() == AdsState::UnlockAll) {
    GrantHint();
    return;
  }
  engine::Handle<OverHintPanel> self = this;
  ShowRewardedAd([self](bool watched) {
    OverHintPanel* panel = self.Get();
    if (!watched || !panel) return;  // no ad, no hint: the offer stays as it was
    panel->GrantHint();
    GameController* gc = GameController::Instance();
    FireBaseManager* analytics = FireBaseManager::Instance();
    if (gc && analytics) analytics->LogEvent("REWARDAD_SKIP_" + GameController::LevelText(gc->currentLevel));
  });
}

void OverHintPanel::GrantHint() {
  GameController* gc = GameController::Instance();
  if (gc) Pref::Set(PrefKeys::LevelHint(gc->currentMode, gc->currentLevel), 1);
  // Closed first, so the hint panel's freeze is the last word on the time scale.
  Deactive();
  LevelManager* levels = gc ? gc->levelManager.Get() : nullptr;
  if (LevelMap* map = levels ? levels->selectedLevelMap.Get() : nullptr) map->ShowHint();
}

void OverHintPanel::Deactive() {
  // Already closed: the game it froze has been let go already (see HintPanel::Deactive).
  if (!gameObject()->activeSelf()) return;
  PlayClick();
  engine::Time::SetTimeScale(1);
  // WatchAds closes without Hide: the offer must not stay on the back stack under the hint.
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  Panel::Deactive();
  Invoke("DelayCanTap", 0.2f);
}

void OverHintPanel::DelayCanTap() { SetCanTap(true); }

}  // namespace game
