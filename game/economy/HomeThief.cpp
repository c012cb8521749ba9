/*
 * Turns the filmed stage on while this component is enabled and the cover is out of the way, and
 * off again on disable. OnEnable runs Update at once; later frames repeat the check until the
 * cover lifts.
 */
#include "game/economy/HomeThief.h"

#include "game/economy/ShopPanel.h"

namespace game {

void HomeThief::Reflect(engine::TypeBuilder<HomeThief>& t) {
  t.Field("stage", &HomeThief::stage).Field("cover", &HomeThief::cover).Method("Refresh", &HomeThief::Refresh);
}
FILCH_REGISTER(HomeThief)

void HomeThief::OnEnable() {
  Singleton<HomeThief>::Claim(this, SecondInstance::LastWins);
  Update();
}

void HomeThief::Update() {
  engine::GameObject* s = stage.Get();
  // An active stage is left alone, so a skin changed meanwhile needs a call to Refresh.
  if (!s || s->activeSelf()) return;
  if (const engine::GameObject* c = cover.Get(); c && c->activeInHierarchy()) return;
  // Filmed only while the home screen shows: a level pays nothing for it.
  s->SetActive(true);
  Refresh();
}

void HomeThief::OnDisable() {
  if (engine::GameObject* s = stage.Get()) s->SetActive(false);
}

void HomeThief::OnDestroy() { Singleton<HomeThief>::Release(this); }

void HomeThief::Refresh() { ShopPanel::WearCurrentSkin(stage.Get()); }

}  // namespace game
