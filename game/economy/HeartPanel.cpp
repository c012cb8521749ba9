/*
 * Shows whether hearts are missing and trades a rewarded ad for one heart. SetUp draws the current
 * stock, subscribes to the manager's count notice and shows the panel; from then on a notice leads
 * through OnUpdate back to ShowStock. An earned reward goes to HeartManager::AddHeart, and DoWait
 * closes the panel half a second later. Deactive ends the subscription.
 */
#include "game/economy/HeartPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "game/audio/SoundManager.h"
#include "game/economy/HeartManager.h"
#include "game/level/ResultPanelFail.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"

namespace game {

void HeartPanel::Reflect(engine::TypeBuilder<HeartPanel>& t) {
  t.Field("fullObj", &HeartPanel::fullObj)
      .Field("normalObj", &HeartPanel::normalObj)
      .Field("outOfHeartSFX", &HeartPanel::outOfHeartSFX)
      .Method("SetUp", &HeartPanel::SetUp)
      .Method("GetHeart", &HeartPanel::GetHeart)
      .Method("OnUpdate", &HeartPanel::OnUpdate);
}
FILCH_REGISTER(HeartPanel)

void HeartPanel::PostInit() {
  Singleton<HeartPanel>::Claim(this, SecondInstance::LastWins);
}

void HeartPanel::OnDestroy() {
  Singleton<HeartPanel>::Release(this);
}

// Without a manager the stock counts as full, so the view for missing hearts stays hidden.
void HeartPanel::ShowStock() {
  HeartManager* hearts = HeartManager::Instance();
  const bool full = !hearts || hearts->currentHeart >= HeartManager::MAX_HEART;
  if (engine::GameObject* f = fullObj.Get()) f->SetActive(full);
  if (engine::GameObject* n = normalObj.Get()) n->SetActive(!full);
}

void HeartPanel::SetUp() {
  ShowStock();
  if (HeartManager* hearts = HeartManager::Instance(); hearts && hearts->currentHeart < HeartManager::MAX_HEART)
    if (SoundManager* s = Sound()) s->PlaySFX(outOfHeartSFX, 1.0f, 0.0f);
  // One subscription however often it is set up; Deactive drops it.
  const engine::Handle<HeartPanel> self(this);
  // The callback holds a handle rather than this, so a notice that finds the panel gone does
  // nothing. Assigning to onHearts_ replaces the subscription of an earlier SetUp.
  onHearts_ = HeartManager::onUpdate().Subscribe([self] {
    HeartPanel* panel = self.Get();
    HeartManager* hearts = HeartManager::Instance();
    if (panel && hearts) panel->OnUpdate(hearts->currentHeart);
  });
  Show();
}

void HeartPanel::OnUpdate(int32_t) {
  // Decided by the manager's count, which a refill may have changed since the notice went out.
  ShowStock();
}

void HeartPanel::Deactive() {
  onHearts_.Reset();
  Panel::Deactive();
}

void HeartPanel::GetHeart() {
  // The ad's answer comes through a callback, by which time the panel may be gone; the handle is
  // checked before use.
  const engine::Handle<HeartPanel> self(this);
  ShowRewardedAd([self](bool earned) {
    if (HeartPanel* panel = self.Get()) panel->OnRewarded(earned);
  });
}

void HeartPanel::OnRewarded(bool earned) {
  // A skipped, failed or missing ad changes nothing; the panel stays open.
  if (!earned) return;
  // AddHeart stores the heart and raises the count notice this panel listens to, so the views need
  // no extra call here.
  if (HeartManager* hearts = HeartManager::Instance()) hearts->AddHeart(1);
  StartCoroutine(DoWait());
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("HEARTPANEL_REWARD_GETHEART");
}

engine::Routine HeartPanel::DoWait() {
  // Counted in real time, so a changed game time scale does not stretch the wait.
  co_await engine::WaitForSecondsRealtime{0.5f};
  Close();
  // The fail panel may be showing underneath; its button is updated now that there may be a heart
  // to spend.
  ResultPanelFail* lose = Singleton<ResultPanelFail>::Live();
  if (lose && lose->gameObject()->activeInHierarchy()) lose->UpdateButton();
}

}  // namespace game
