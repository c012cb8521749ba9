// One skin in the shop's grid: its frame, picture and name, and the action button that wears it,
// buys it with coins or counts a rewarded ad towards it.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Item.h"

#include <cstdint>
#include <string>

namespace game {

class ShopButton : public engine::Component {
  FILCH_COMPONENT(ShopButton, engine::Component)
 public:
  int32_t id = 0;
  int32_t type = 0;
  int32_t totalAds = 1;
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Image> panelImg;
  engine::Handle<engine::Image> iconImg;
  // The coin beside a coin skin's price (the price label shows no inline pictures).
  engine::Handle<engine::GameObject> priceCoin;
  engine::AssetPath lockSprite;
  engine::AssetPath unlockSprite;
  engine::AssetPath currentSprite;
  engine::Handle<engine::Image> buttonSprite;  // the action button's face
  engine::AssetPath normalBtnSprite;
  engine::AssetPath selectedBtnSprite;
  bool isUnlocked = false;
  bool isAds = false;
  Item item;

  void SetUp(int32_t id, int32_t type, Item item);
  void OnSelected();
  void SetSelected(bool isSelected);
  void OnClickBuyBtn();
  void OnClickSkinAds();
  void OnRewardSkinAds();

  // The stored halves of unlocking, each one store transaction, so a killed process never takes
  // coins without the skin nor counts an ad without owning the skin it completes.
  // Pays `price`, owns skin `id` and wears it; false, with nothing changed, when the coins are short.
  static bool Buy(int32_t id, int32_t type, int32_t price);
  // One more rewarded ad towards skin `id`; the one that reaches totalAds also owns and wears it.
  // Answers the ads counted so far.
  static int32_t CountSkinAd(int32_t id, int32_t type, int32_t totalAds);
  // "SkinAds" + id.
  static int32_t AdsWatched(int32_t id);

 private:
  void ShowAdsCount(int32_t watched);
  void ShowOwned();
  bool IsCurrent() const;
};

}  // namespace game
