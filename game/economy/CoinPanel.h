// A counter of one currency: a label with the amount beside an icon that pops whenever the amount
// is refreshed. It follows CoinManager::Changed() while it is enabled and reads the balance afresh
// each time it shows, so a counter that was hidden during a change comes back right.
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/data/ChangeNotice.h"
#include "game/economy/CoinManager.h"

#include <array>
#include <string>

namespace game {

class CoinPanel : public engine::Component {
  FILCH_COMPONENT(CoinPanel, engine::Component)
 public:
  engine::Handle<engine::Text> dataText;
  engine::Handle<engine::GameObject> coinTransform;  // the icon that pops
  CurrencyKind currency = CurrencyKind::Coin;

  // The icon's scale on each frame of the pop, then back to 1: sin of a quarter turn stepping by
  // π/10 from π/4, lifted by 0.34.
  static std::array<float, 5> PopScales();

  void OnEnable() override;
  void OnDisable() override;

  void UpdateData(std::string amount);
  // Pops the icon, only when the counter is on screen.
  void CoinEffect();
  void Show() { Active(); }
  void Active() { gameObject()->SetActive(true); }
  void Hide() { Deactive(); }
  void Deactive() { gameObject()->SetActive(false); }

 private:
  engine::Routine DoEffect();
  void Refresh();
  ChangeNotice::Subscription subscription_;
};

}  // namespace game
