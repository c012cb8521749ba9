// The shop screen reached from the home screen and from many panels; the offer the game itself
// drives is one free hint for watching a rewarded ad.
#pragma once

#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

namespace game {

class CoinShopPanel : public Panel {
  FILCH_COMPONENT(CoinShopPanel, Panel)
 public:
  // The last one initialised wins.
  static CoinShopPanel* Instance() { return Singleton<CoinShopPanel>::Get(); }

  void PostInit() override;
  // Leaves the level in play (and the skin shop) for the shop.
  void SetUp();
  // Back to the home screen.
  void Close() override;
  // Leaves for the skin shop, over the home screen.
  void OnClickSkins();
  void WatchAds();
  void OnReward();
};

}  // namespace game
