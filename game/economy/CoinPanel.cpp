#include "game/economy/CoinPanel.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace game {

void CoinPanel::Reflect(engine::TypeBuilder<CoinPanel>& t) {
  t.Field("dataText", &CoinPanel::dataText)
      .Field("coinTransform", &CoinPanel::coinTransform)
      .Field("currency", &CoinPanel::currency)
      .Method("UpdateData", &CoinPanel::UpdateData)
      .Method("CoinEffect", &CoinPanel::CoinEffect)
      .Method("Show", &CoinPanel::Show)
      .Method("Active", &CoinPanel::Active)
      .Method("Hide", &CoinPanel::Hide)
      .Method("Deactive", &CoinPanel::Deactive);
}
FILCH_REGISTER(CoinPanel)

std::array<float, 5> CoinPanel::PopScales() {
  std::array<float, 5> out{};
  // Five fixed steps: adding π/10 in floats and comparing with 3π/4 would give a sixth on rounding.
  for (size_t k = 0; k < out.size(); ++k)
    out[k] = std::sin(0.7853982f + static_cast<float>(k + 1) * 0.31415927f) + 0.34f;
  return out;
}

void CoinPanel::OnEnable() {
  // The amount may have changed while the counter was off screen: show it as it is now, unpopped.
  if (engine::Text* label = dataText.Get()) label->text = std::to_string(CoinManager::Balance(currency));
  subscription_ = CoinManager::Changed().Subscribe([this] { Refresh(); });
}

void CoinPanel::OnDisable() {
  subscription_.Reset();
  // A pop cut short by hiding must not leave the icon large.
  if (engine::GameObject* icon = coinTransform.Get()) icon->transform().localScale = {1, 1, 1};
}

void CoinPanel::Refresh() { UpdateData(std::to_string(CoinManager::Balance(currency))); }

void CoinPanel::UpdateData(std::string amount) {
  if (engine::Text* label = dataText.Get()) label->text = std::move(amount);
  CoinEffect();
}

void CoinPanel::CoinEffect() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(DoEffect());
}

engine::Routine CoinPanel::DoEffect() {
  for (float s : PopScales()) {
    if (engine::GameObject* icon = coinTransform.Get()) icon->transform().localScale = {s, s, s};
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* icon = coinTransform.Get()) icon->transform().localScale = {1, 1, 1};
  co_await engine::NextFrame{};
}

}  // namespace game
