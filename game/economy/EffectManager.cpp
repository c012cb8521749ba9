/*
 * Switches two lists of fireworks on and off as whole groups through one shared pair of helpers;
 * only starting the second group makes a sound.
 */
#include "game/economy/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"

namespace game {

void EffectManager::Reflect(engine::TypeBuilder<EffectManager>& t) {
  t.Field("fireworks", &EffectManager::fireworks)
      .Field("fireworks2", &EffectManager::fireworks2)
      .Method("PlayFireWork", &EffectManager::PlayFireWork)
      .Method("StopFireWork", &EffectManager::StopFireWork)
      .Method("PlayFireWork2", &EffectManager::PlayFireWork2)
      .Method("StopFireWork2", &EffectManager::StopFireWork2);
}
FILCH_REGISTER(EffectManager)

void EffectManager::OnEnable() {
  if (!Singleton<EffectManager>::Claim(this, SecondInstance::KeepFirst)) return;
}

void EffectManager::OnDestroy() {
  Singleton<EffectManager>::Release(this);
}

// Each object is activated before its burst starts, because FireworkBurst::Play() runs a coroutine
// on it and Stop() may have left it inactive. Empty handles are skipped.
void EffectManager::Play(std::vector<engine::Handle<FireworkBurst>>& group) {
  for (auto& h : group)
    if (FireworkBurst* f = h.Get()) {
      f->gameObject()->SetActive(true);
      f->Play();
    }
}

// Nothing is reset here; the next Play() on a burst stops its old coroutines and starts afresh.
void EffectManager::Stop(std::vector<engine::Handle<FireworkBurst>>& group) {
  for (auto& h : group)
    if (FireworkBurst* f = h.Get()) f->gameObject()->SetActive(false);
}

void EffectManager::PlayFireWork() { Play(fireworks); }
void EffectManager::StopFireWork() { Stop(fireworks); }

void EffectManager::PlayFireWork2() {
  // Played once for the group, not once per burst object.
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::firework, 0.6f);
  Play(fireworks2);
}

void EffectManager::StopFireWork2() { Stop(fireworks2); }

}  // namespace game
