// The three counted currencies (coins, gems, hints) for the running app: every change is stored at
// once and then announced, so every counter on every screen shows the new balances.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/data/ChangeNotice.h"

#include <cstdint>
#include <vector>

namespace game {

class CoinPanel;

enum class CurrencyKind : int32_t { Coin = 0, Gem = 1, Hint = 2 };

class CoinManager : public engine::Component {
  FILCH_COMPONENT(CoinManager, engine::Component)
 public:
  // The first manager stays; a second one is inert.
  static CoinManager* Instance() { return Singleton<CoinManager>::Get(); }

  int32_t currentCoin = 0;
  int32_t currentGem = 0;
  int32_t currentHint = 0;
  // Counters that Hide, Show, HideGem and ShowGem pick by position. Every counter refreshes
  // through Changed() whether it is listed or not.
  std::vector<engine::Handle<CoinPanel>> coinPanels;
  std::vector<engine::Handle<CoinPanel>> gemPanels;
  std::vector<engine::Handle<CoinPanel>> hintPanels;

  // A balance plus a signed amount, worked in 64 bits and held to the 32-bit range: a prize can
  // never wrap a rich balance negative. Balances below zero stay allowed.
  static int32_t SaturatingAdd(int32_t balance, int32_t amount);
  // The balance a counter shows: the manager's, or the stored one while there is no manager.
  static int32_t Balance(CurrencyKind kind);
  // Raised after every balance change has been stored. Counters hold a subscription while they
  // are enabled, so a hidden or destroyed counter is never called.
  static ChangeNotice& Changed();

  void OnEnable() override;
  void OnDestroy() override;

  int32_t GetCoin() { return currentCoin; }
  int32_t GetGem() { return currentGem; }
  int32_t GetHint() { return currentHint; }
  void AddCoin(int32_t amount);
  void AddGem(int32_t amount);
  void AddHint(int32_t amount);
  void UpdateCoin(int32_t coin);
  void UpdateGem(int32_t gem);
  void UpdateHint(int32_t hint);
  void UpdateText();

  // index -1: every counter of the list; otherwise the one at that position.
  void Hide(int32_t index);
  void HideGem(int32_t index);
  // index -1: every counter of the list; otherwise only the one at that position shows.
  void Show(int32_t index);
  void ShowGem(int32_t index);

 private:
  static void ShowOnly(std::vector<engine::Handle<CoinPanel>>& list, int32_t index, const char* what);
  static void HideIn(std::vector<engine::Handle<CoinPanel>>& list, int32_t index, const char* what);
  bool firstEnable_ = true;
};

}  // namespace game

FILCH_ENUM_NAMES(game::CurrencyKind, "Coin", "Gem", "Hint")
