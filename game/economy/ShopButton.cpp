/*
 * Draws one skin's cell from the stored state and turns taps into wearing, buying or watching an
 * ad. SetUp copies the item in and paints the cell; OnClickBuyBtn then wears an owned skin, hands
 * an ad skin to OnClickSkinAds, or pays through Buy. Buy and CountSkinAd change the store, after
 * which the button re-reads isUnlocked, tells the panel and repaints itself. isUnlocked is a
 * cached copy of the stored ownership, so it has to be refreshed before code that relies on it.
 */
#include "game/economy/ShopButton.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "game/app/Controller.h"
#include "game/audio/SoundManager.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinManager.h"
#include "game/economy/ShopPanel.h"
#include "game/ui/MessagePanel.h"
#include "game/services/MasterControl.h"
#include "game/services/FireBaseManager.h"

#include <limits>

namespace game {

void ShopButton::Reflect(engine::TypeBuilder<ShopButton>& t) {
  t.Field("id", &ShopButton::id)
      .Field("type", &ShopButton::type)
      .Field("totalAds", &ShopButton::totalAds)
      .Field("nameText", &ShopButton::nameText)
      .Field("priceText", &ShopButton::priceText)
      .Field("panelImg", &ShopButton::panelImg)
      .Field("iconImg", &ShopButton::iconImg)
      .Field("priceCoin", &ShopButton::priceCoin)
      .Field("lockSprite", &ShopButton::lockSprite)
      .Field("unlockSprite", &ShopButton::unlockSprite)
      .Field("currentSprite", &ShopButton::currentSprite)
      .Field("buttonSprite", &ShopButton::buttonSprite)
      .Field("normalBtnSprite", &ShopButton::normalBtnSprite)
      .Field("selectedBtnSprite", &ShopButton::selectedBtnSprite)
      .Field("isUnlocked", &ShopButton::isUnlocked)
      .Field("isAds", &ShopButton::isAds)
      .Field("item", &ShopButton::item)
      .Method("OnSelected", &ShopButton::OnSelected)
      .Method("OnClickBuyBtn", &ShopButton::OnClickBuyBtn)
      .Method("OnClickSkinAds", &ShopButton::OnClickSkinAds)
      .Method("OnRewardSkinAds", &ShopButton::OnRewardSkinAds);
}
FILCH_REGISTER(ShopButton)

namespace {
void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SFX::clickSFX, 1.0f);
}
void SetLabel(engine::Text* label, std::string text) {
  if (!label) return;
  label->font = LocalizedDefaultFont();
  label->text = std::move(text);
}
void SetPicture(engine::Image* image, const engine::AssetPath& sprite) {
  if (image) image->SetSprite(sprite);
}
}  // namespace

int32_t ShopButton::AdsWatched(int32_t skin) { return Pref::Get(PrefKeys::SkinAds(skin)); }

// price must be at least 0, since its negative is added to the balance: 500 coins and a price of
// 300 leave 200. Both early answers come before the transaction opens, so they write nothing.
bool ShopButton::Buy(int32_t skin, int32_t family, int32_t price) {
  if (PrefInfo::IsUnlocked(skin, family)) return true;  // never paid for twice
  if (CoinManager::Balance(CurrencyKind::Coin) < price) return false;
  engine::PrefStore::Transaction tx(engine::Prefs());
  // A live CoinManager takes the payment itself; without one the stored amount is changed
  // directly.
  if (CoinManager* coins = Singleton<CoinManager>::Live()) coins->AddCoin(-price);
  else PrefInfo::SetCoin(CoinManager::SaturatingAdd(PrefInfo::GetCoin(), -price));
  PrefInfo::SetUnlocked(skin, true, family);
  PrefInfo::SetCurrentSkin(skin, family);
  tx.Commit();
  return true;
}

// Counts one ad and answers the new count: with a total of 3, a stored 2 becomes 3, and the skin
// is owned and worn in the same transaction.
int32_t ShopButton::CountSkinAd(int32_t skin, int32_t family, int32_t total) {
  // A late reward for a skin owned meanwhile counts nothing more.
  if (PrefInfo::IsUnlocked(skin, family)) return AdsWatched(skin);
  engine::PrefStore::Transaction tx(engine::Prefs());
  int32_t watched = AdsWatched(skin);
  // Stops at the largest int32_t instead of overflowing.
  if (watched < std::numeric_limits<int32_t>::max()) ++watched;
  Pref::Set(PrefKeys::SkinAds(skin), watched);
  // At least, not equal: if the total is lowered to 3 when 4 ads are already stored, the next ad
  // still unlocks the skin.
  if (watched >= total) {
    PrefInfo::SetUnlocked(skin, true, family);
    PrefInfo::SetCurrentSkin(skin, family);
  }
  tx.Commit();
  return watched;
}

// With a live shop the answer goes through its list, which falls back to skin 0 for a stored id it
// does not hold; otherwise the stored id is compared as it is.
bool ShopButton::IsCurrent() const {
  ShopPanel* panel = Singleton<ShopPanel>::Live();
  return id == (panel ? panel->Items().CurrentSkin(type) : PrefInfo::GetCurrentSkin(type));
}

// Runs again whenever the panel refills its grid, so it must set or hide whatever an earlier skin
// or state left on the cell.
void ShopButton::SetUp(int32_t skinId, int32_t family, Item skin) {
  item = std::move(skin);
  id = skinId;
  type = family;
  totalAds = item.totalAds;
  isAds = item.isAds;
  SetLabel(nameText.Get(), LocalizedText(item.name, item.name));
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  // A locked skin is not drawn as worn, even if the store names it as current.
  const bool current = isUnlocked && IsCurrent();
  SetPicture(panelImg.Get(), !isUnlocked ? lockSprite : current ? currentSprite : unlockSprite);
  SetPicture(iconImg.Get(), isUnlocked ? item.icon : item.disableIcon);
  if (isUnlocked) {
    ShowOwned();
    return;
  }
  SetPicture(buttonSprite.Get(), normalBtnSprite);
  if (isAds) {
    ShowAdsCount(AdsWatched(id));
  } else {
    SetLabel(priceText.Get(), std::to_string(item.price));
    // Switched back on because ShowOwned and ShowAdsCount hide the coin on the same button.
    if (engine::GameObject* coin = priceCoin.Get()) coin->SetActive(true);
  }
}

// The label's second line reads like "1/3 ADS"; no coin is shown, as no coins are paid.
void ShopButton::ShowAdsCount(int32_t watched) {
  if (engine::GameObject* coin = priceCoin.Get()) coin->SetActive(false);
  SetLabel(priceText.Get(), LocalizedText("/Common/WatchAds", "Watch ads") + "\n" + std::to_string(watched) + "/" +
                                std::to_string(totalAds) + " ADS");
}

// An owned skin's action button wears it; the one worn says so.
void ShopButton::ShowOwned() {
  const bool current = IsCurrent();
  SetPicture(buttonSprite.Get(), current ? selectedBtnSprite : normalBtnSprite);
  if (engine::GameObject* coin = priceCoin.Get()) coin->SetActive(false);
  SetLabel(priceText.Get(), current ? LocalizedText("/Shop/Selected", "Worn") : LocalizedText("/Shop/Select", "Wear"));
}

// Changes the frame alone. A locked skin can carry the selected frame too, which then marks the
// tapped cell and not the worn one.
void ShopButton::SetSelected(bool isSelected) {
  SetPicture(panelImg.Get(), isSelected ? currentSprite : isUnlocked ? unlockSprite : lockSprite);
}

// Tapping the cell previews the skin, and the panel's SetSelected also wears it if it is owned; a
// locked one is just highlighted.
void ShopButton::OnSelected() {
  Click();
  ShopPanel* panel = ShopPanel::Instane();
  if (!panel) return;
  panel->ChangePreview(id);
  panel->currentButton = this;
  panel->SetSelected(this);
}

void ShopButton::OnClickBuyBtn() {
  Click();
  ShopPanel* panel = ShopPanel::Instane();
  if (panel) {
    // The preview changes before the outcome is known, so a skin the player cannot afford is still
    // shown on the hero.
    panel->ChangePreview(id);
    panel->currentButton = this;
  }
  if (isUnlocked) {
    if (panel) panel->SetSelected(this);
    // Stored here as well, so the choice is kept even when there is no panel to store it.
    PrefInfo::SetCurrentSkin(id, type);
    return;
  }
  if (isAds) {
    OnClickSkinAds();
    return;
  }
  if (!Buy(id, type, item.price)) {
    if (MessagePanel* m = MessagePanel::Instance())
      m->SetUp(LocalizedText("/Shop/NotEnoughMoney", "Not enough coins!"),
               LocalizedText("/Common/MessageText", "Message"), false);
    return;
  }
  // Must come before the panel's SetSelected, which stops early for a button that is still locked.
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  if (panel) panel->SetSelected(this);
  // The panel's refill has already repainted this cell; these steps cover the case without a
  // panel.
  SetPicture(panelImg.Get(), IsCurrent() ? currentSprite : unlockSprite);
  SetPicture(iconImg.Get(), item.icon);
  ShowOwned();
}

void ShopButton::OnClickSkinAds() {
  // Skips the ad but still counts a single one, so a skin that needs 3 ads takes 3 taps.
  if (CurrentAdsState() == AdsState::UnlockAll) {
    OnRewardSkinAds();
    return;
  }
  // The ad may end after the shop has closed or the button is gone: the callback holds a handle,
  // and a shop that closed meanwhile counts nothing, as everywhere in the menus.
  engine::Handle<ShopButton> self(this);
  ShowRewardedAd([self](bool earned) {
    if (!earned) return;
    if (ShopButton* button = self.Get(); button && button->gameObject()->activeInHierarchy()) button->OnRewardSkinAds();
  });
}

void ShopButton::OnRewardSkinAds() {
  if (PrefInfo::IsUnlocked(id, type)) return;
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("ADS_REWARD_UNLOCK_CHARACTER");
  const int32_t watched = CountSkinAd(id, type, totalAds);
  // Not enough ads yet: the skin stays locked and just the counter moves on, for example from 1/3
  // to 2/3.
  if (watched < totalAds) {
    ShowAdsCount(watched);
    return;
  }
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  if (ShopPanel* panel = Singleton<ShopPanel>::Live()) panel->SetSelected(this);
  SetPicture(panelImg.Get(), IsCurrent() ? currentSprite : unlockSprite);
  SetPicture(iconImg.Get(), item.icon);
  ShowOwned();
}

}  // namespace game
