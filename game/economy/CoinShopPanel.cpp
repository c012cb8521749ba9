/*
 * Runs the coin shop screen. Opening it closes the skin shop and clears the level first, and
 * closing it hands over to the home screen. The free hint can come from an earned ad or, under
 * UnlockAll, without one; both ways end in the same reward method, which shows the message and
 * adds the hint.
 */
#include "game/economy/CoinShopPanel.h"

#include "engine/core/Instances.h"
#include "game/app/Controller.h"
#include "game/common/Texts.h"
#include "game/economy/CoinManager.h"
#include "game/economy/ShopPanel.h"
#include "game/level/GameController.h"
#include "game/menus/Home.h"
#include "game/services/MasterControl.h"
#include "game/ui/MessagePanel.h"
#include "game/services/FireBaseManager.h"

namespace game {

void CoinShopPanel::Reflect(engine::TypeBuilder<CoinShopPanel>& t) {
  t.Method("SetUp", &CoinShopPanel::SetUp)
      .Method("Close", &CoinShopPanel::Close)
      .Method("WatchAds", &CoinShopPanel::WatchAds)
      .Method("OnReward", &CoinShopPanel::OnReward)
      .Method("OnClickSkins", &CoinShopPanel::OnClickSkins);
}
FILCH_REGISTER(CoinShopPanel)

void CoinShopPanel::PostInit() {
  if (!Singleton<CoinShopPanel>::Claim(this, SecondInstance::LastWins)) return;
}

void CoinShopPanel::SetUp() {
  // Only a skin shop that is on screen is closed, so Close() is not run on a hidden one.
  if (ShopPanel* skins = Singleton<ShopPanel>::Live(); skins && skins->gameObject()->activeInHierarchy()) skins->Close();
  if (GameController* gc = GameController::Instance()) gc->Clear();
  Show();
}

void CoinShopPanel::Close() {
  PlayClick();
  Panel::Close();
  if (Home* home = Home::Instance()) {
    home->SetUp();
    home->Show();
  }
}

// The click sound comes from Close(), so none is played here.
void CoinShopPanel::OnClickSkins() {
  // Home first, so the skin shop opens over it and closes back to it (as from the home screen).
  Close();
  if (ShopPanel* skins = ShopPanel::Instane()) skins->SetUp();
}

void CoinShopPanel::WatchAds() {
  PlayClick();
  if (CurrentAdsState() == AdsState::UnlockAll) {
    OnReward();
    return;
  }
  // The callback may come after the panel is gone: it holds a handle, not the panel.
  engine::Handle<CoinShopPanel> self(this);
  ShowRewardedAd([self](bool earned) {
    if (!earned) return;
    if (CoinShopPanel* shop = self.Get()) shop->OnReward();
    if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("REWARDED_SHOP");
  });
}

// The message and the payment are checked separately, so a missing MessagePanel does not cost the
// player the hint. The fallback text names 1 hint and must change together with the amount passed
// to AddHint().
void CoinShopPanel::OnReward() {
  if (MessagePanel* m = MessagePanel::Instance())
    m->SetUp(LocalizedText("/Common/YouReceived", "You got 1 free hint!"),
             LocalizedText("/Common/CongratulationText", "Congratulations!"), false);
  if (CoinManager* coins = CoinManager::Instance()) coins->AddHint(1);
}

}  // namespace game
