/*
 * Holds the three balances in memory, loaded from PrefInfo once, and sends each change down one
 * path: an Add call works out the total, the matching Update call sets the field and stores it,
 * and UpdateText raises Changed(). Counters then ask Balance for their number. While a manager
 * lives its fields are what counts, so a balance written straight through PrefInfo stays unseen
 * and the next Add overwrites it.
 */
#include "game/economy/CoinManager.h"

#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinPanel.h"

#include <algorithm>
#include <limits>

namespace game {

void CoinManager::Reflect(engine::TypeBuilder<CoinManager>& t) {
  t.Field("currentCoin", &CoinManager::currentCoin)
      .Field("currentGem", &CoinManager::currentGem)
      .Field("currentHint", &CoinManager::currentHint)
      .Field("coinPanels", &CoinManager::coinPanels)
      .Field("gemPanels", &CoinManager::gemPanels)
      .Field("hintPanels", &CoinManager::hintPanels)
      .Method("GetCoin", &CoinManager::GetCoin)
      .Method("GetGem", &CoinManager::GetGem)
      .Method("GetHint", &CoinManager::GetHint)
      .Method("AddCoin", &CoinManager::AddCoin)
      .Method("AddGem", &CoinManager::AddGem)
      .Method("AddHint", &CoinManager::AddHint)
      .Method("UpdateCoin", &CoinManager::UpdateCoin)
      .Method("UpdateGem", &CoinManager::UpdateGem)
      .Method("UpdateHint", &CoinManager::UpdateHint)
      .Method("UpdateText", &CoinManager::UpdateText)
      .Method("Hide", &CoinManager::Hide)
      .Method("HideGem", &CoinManager::HideGem)
      .Method("Show", &CoinManager::Show)
      .Method("ShowGem", &CoinManager::ShowGem);
}
FILCH_REGISTER(CoinManager)

int32_t CoinManager::SaturatingAdd(int32_t balance, int32_t amount) {
  // One operand is widened before the addition, so the sum itself cannot overflow: 2147483000 plus
  // 1000 gives 2147484000, which is then held to 2147483647.
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

int32_t CoinManager::Balance(CurrencyKind kind) {
  CoinManager* m = Singleton<CoinManager>::Live();
  switch (kind) {
    case CurrencyKind::Coin: return m ? m->currentCoin : PrefInfo::GetCoin();
    case CurrencyKind::Gem: return m ? m->currentGem : PrefInfo::GetGem();
    case CurrencyKind::Hint: return m ? m->currentHint : PrefInfo::TotalHint();
  }
  // Reached only by a number cast to CurrencyKind that matches none of its names.
  return 0;
}

ChangeNotice& CoinManager::Changed() {
  static ChangeNotice notice;
  return notice;
}

void CoinManager::OnEnable() {
  // The balances are read once, when the manager first comes up; from then on it owns them.
  if (!firstEnable_) return;
  // Cleared before the claim, so a manager that loses it does not try again when enabled later.
  firstEnable_ = false;
  if (!Singleton<CoinManager>::Claim(this, SecondInstance::KeepFirst)) return;
  currentCoin = PrefInfo::GetCoin();
  currentGem = PrefInfo::GetGem();
  currentHint = PrefInfo::TotalHint();
  // Counters that came up earlier get a refresh now that Balance answers from this manager.
  UpdateText();
}

void CoinManager::OnDestroy() {
  // No balance is saved here: the Update calls store each one as they set it, so the store already
  // holds the last numbers.
  Singleton<CoinManager>::Release(this);
}

// A negative amount spends. Nothing here checks what the player can afford: a balance of 50 with
// -80 becomes -30.
void CoinManager::AddCoin(int32_t amount) { UpdateCoin(SaturatingAdd(currentCoin, amount)); }
void CoinManager::AddGem(int32_t amount) { UpdateGem(SaturatingAdd(currentGem, amount)); }
void CoinManager::AddHint(int32_t amount) { UpdateHint(SaturatingAdd(currentHint, amount)); }

// Each balance is one key, so each write is its own transaction; the counters hear of it only once
// it is stored.
void CoinManager::UpdateCoin(int32_t coin) {
  // The field must be set before the notice, because handlers read it through Balance and would
  // otherwise show the old number.
  currentCoin = coin;
  PrefInfo::SetCoin(coin);
  UpdateText();
}

void CoinManager::UpdateGem(int32_t gem) {
  currentGem = gem;
  PrefInfo::SetGem(gem);
  UpdateText();
}

void CoinManager::UpdateHint(int32_t hint) {
  engine::Log::Debug(engine::LogLevel::Info, "UPDATE HINT XXXXXXXXXXX " + std::to_string(hint));
  currentHint = hint;
  PrefInfo::SetHint(hint);
  UpdateText();
}

// One notice serves all three currencies and does not say which changed, so handlers read their
// balance again.
void CoinManager::UpdateText() { Changed().Notify(); }

// Touches only the counter asked for, whereas ShowOnly also hides the rest of its list.
void CoinManager::HideIn(std::vector<engine::Handle<CoinPanel>>& list, int32_t index, const char* what) {
  if (index == -1) {
    for (auto& h : list)
      if (CoinPanel* p = h.Get()) p->Hide();
    return;
  }
  // The negative test comes first, since a negative index cast to size_t would turn into a huge
  // position.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    engine::Log::Warning(std::string("no ") + what + " counter " + std::to_string(index) + " to hide");
    return;
  }
  if (CoinPanel* p = list[static_cast<size_t>(index)].Get()) p->Hide();
}

void CoinManager::ShowOnly(std::vector<engine::Handle<CoinPanel>>& list, int32_t index, const char* what) {
  // Checked before the loop, so a bad index leaves the counters as they were instead of hiding
  // them all.
  if (index != -1 && (index < 0 || static_cast<size_t>(index) >= list.size())) {
    engine::Log::Warning(std::string("no ") + what + " counter " + std::to_string(index) + " to show");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    CoinPanel* p = list[i].Get();
    if (!p) continue;
    // With three counters and index 1, positions 0 and 2 hide and 1 shows; -1 shows all three.
    if (index == -1 || i == static_cast<size_t>(index)) p->Show();
    else p->Hide();
  }
}

void CoinManager::Hide(int32_t index) { HideIn(coinPanels, index, "coin"); }
void CoinManager::HideGem(int32_t index) { HideIn(gemPanels, index, "gem"); }
void CoinManager::Show(int32_t index) { ShowOnly(coinPanels, index, "coin"); }
void CoinManager::ShowGem(int32_t index) { ShowOnly(gemPanels, index, "gem"); }

}  // namespace game
