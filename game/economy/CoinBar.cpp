/*
 * Decides each frame whether the coin bar shows, from the home screen, the listed panels and the
 * panel manager's open ones, and switches the bar object to match.
 */
#include "game/economy/CoinBar.h"

#include "game/ui/PanelManager.h"

#include <algorithm>

namespace game {

void CoinBar::Reflect(engine::TypeBuilder<CoinBar>& t) {
  t.Field("bar", &CoinBar::bar).Field("home", &CoinBar::home).Field("screens", &CoinBar::screens);
}
FILCH_REGISTER(CoinBar)

bool CoinBar::Wanted() const {
  const auto open = [](const Panel* p) { return p && p->gameObject()->activeInHierarchy(); };
  const auto listed = [this](const Panel* p) {
    return std::any_of(screens.begin(), screens.end(), [p](const engine::Handle<Panel>& h) { return h.Get() == p; });
  };
  // Something the bar belongs over must be active first; an unlisted open panel then overrules it
  // below.
  bool over = false;
  if (const engine::GameObject* h = home.Get(); h && h->activeInHierarchy()) over = true;
  for (const auto& s : screens) over = over || open(s.Get());
  if (!over) return false;
  // Without a live manager, the home screen and the listed panels alone decide.
  if (PanelManager* manager = Singleton<PanelManager>::Live())
    for (const auto& h : manager->panels)
      if (const Panel* p = h.Get(); open(p) && !listed(p)) return false;
  return true;
}

void CoinBar::Update() {
  engine::GameObject* b = bar.Get();
  if (!b) return;
  // Polled rather than told: panels open and close from many places, and a frame late is unseen.
  const bool wanted = Wanted();
  // SetActive is called only on a change, not every frame.
  if (b->activeSelf() != wanted) b->SetActive(wanted);
}

}  // namespace game
