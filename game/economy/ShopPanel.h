// The skin shop: a grid of the thief's skins beside a large preview of the one under the cursor;
// skins are bought with coins or a number of rewarded ads, owned skins are worn, and an ad gives
// free coins. The skin worn is what the thief wears in every level and on the home screen.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/economy/ItemList.h"
#include "game/economy/ShopButton.h"
#include "game/ui/Panel.h"

#include <cstdint>
#include <vector>

namespace game {

class ShopPanel : public Panel {
  FILCH_COMPONENT(ShopPanel, Panel)
 public:
  // The single instance (the last one initialised wins), spelled as the rest of the game calls it.
  static ShopPanel* Instane() { return Singleton<ShopPanel>::Get(); }

  std::vector<engine::Handle<ShopButton>> buttons;
  engine::AssetPath itemListFile{"config/skins.json"};
  ItemList itemList;  // read from itemListFile when the shop first needs it (Items())
  engine::Handle<engine::SkeletonAnimation> heroAni;
  // The preview's camera and thief, active only while the shop is open.
  engine::Handle<engine::GameObject> previewStage;
  int32_t type = 0;
  engine::Handle<ShopButton> currentButton;
  engine::Handle<engine::GameObject> startCoinFly;
  engine::Handle<engine::Text> freeCoinText;
  int32_t coinReward = 100;

  void PostInit() override;
  // The skin list, read from itemListFile on first use.
  const ItemList& Items();
  void SetUp();
  void ActiveTab(int32_t type);
  void SetSelected(ShopButton* button);
  void ChangePreview(int32_t id);
  void OnClickFreeCoin();
  void OnReward();
  void Close() override;
  void Deactive() override;

  // Dresses every thief skeleton under `root` in the skin worn now (a level as it loads, the home
  // screen's thief).
  static void WearCurrentSkin(engine::GameObject* root);

 private:
  bool itemsRead_ = false;
  static void Dress(engine::SkeletonAnimation* thief, int32_t skin);
};

}  // namespace game
