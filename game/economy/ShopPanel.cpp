/*
 * Fills a fixed set of buttons from the skin list, dresses the preview hero and keeps the stored
 * skin in step with what the shop shows. SetUp opens the shop and calls ActiveTab, which hands
 * each button its item and marks the worn one. When a button reports a tap, SetSelected moves the
 * highlight and, for an owned skin, stores it, refills the grid and refreshes the home thief. The
 * list is read on first use through Items(), and Deactive undoes what SetUp changed around the
 * panel.
 */
#include "game/economy/ShopPanel.h"

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "game/app/Controller.h"
#include "game/audio/SoundManager.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinManager.h"
#include "game/economy/HomeThief.h"
#include "game/economy/RewardEffect.h"
#include "game/services/MasterControl.h"
#include "game/services/FireBaseManager.h"
#include "game/thief/HandControll.h"

namespace game {

namespace {
constexpr const char* kThiefSkeleton = "skeletons/thief.json";
// Below RewardEffect::kMaxPieces (20), so the burst is not cut; it does not depend on how many
// coins are paid.
constexpr int32_t kFreeCoinPieces = 15;
// An index into RewardEffect's targets, so at least two must be configured there or the burst is
// logged and skipped.
constexpr int32_t kShopCounterTarget = 1;  // RewardEffect's target: the shop's coin counter
}  // namespace

void ShopPanel::Reflect(engine::TypeBuilder<ShopPanel>& t) {
  t.Field("buttons", &ShopPanel::buttons)
      .Field("itemListFile", &ShopPanel::itemListFile)
      .Field("heroAni", &ShopPanel::heroAni)
      .Field("previewStage", &ShopPanel::previewStage)
      .Field("type", &ShopPanel::type)
      .Field("currentButton", &ShopPanel::currentButton)
      .Field("startCoinFly", &ShopPanel::startCoinFly)
      .Field("freeCoinText", &ShopPanel::freeCoinText)
      .Field("coinReward", &ShopPanel::coinReward)
      .Method("SetUp", &ShopPanel::SetUp)
      .Method("ActiveTab", &ShopPanel::ActiveTab)
      .Method("ChangePreview", &ShopPanel::ChangePreview)
      .Method("OnClickFreeCoin", &ShopPanel::OnClickFreeCoin)
      .Method("OnReward", &ShopPanel::OnReward)
      .Method("Close", &ShopPanel::Close);
}
FILCH_REGISTER(ShopPanel)

void ShopPanel::PostInit() { Singleton<ShopPanel>::Claim(this, SecondInstance::LastWins); }

// Loads the list once. The flag is set before the read, so a failed one is not repeated on each
// call. Without a running engine the folder defaults to "assets".
const ItemList& ShopPanel::Items() {
  if (!itemsRead_) {
    itemsRead_ = true;
    const std::string assets = engine::Engine::HasCurrent() ? engine::Engine::Current().assetsDir : "assets";
    itemList = ItemList::Load(assets, itemListFile.path);
  }
  return itemList;
}

void ShopPanel::Dress(engine::SkeletonAnimation* thief, int32_t skin) {
  if (!thief) return;
  // Rebuilt skeletons (a level's template, the preview) start from initialSkin, so both are set.
  thief->initialSkin = Item::SkinName(skin);
  thief->SetSkin(thief->initialSkin);
}

// Dresses the thief skeletons under root in the worn skin and gives their hands the matching arm
// colour. Without a live shop there is no list to ask, so skin 0 and the classic arm are used.
void ShopPanel::WearCurrentSkin(engine::GameObject* root) {
  if (!root) return;
  ShopPanel* shop = Singleton<ShopPanel>::Live();
  const int32_t skin = shop ? shop->Items().CurrentSkin(0) : 0;
  for (engine::SkeletonAnimation* a : root->GetComponentsInChildren<engine::SkeletonAnimation>(true))
    if (a->skeletonData.path == kThiefSkeleton) Dress(a, skin);
  // Null when the list has no such skin, for example when it is empty; the arm then falls back to
  // the classic colour.
  const Item* worn = shop ? shop->Items().Get(skin, 0) : nullptr;
  const engine::Color arm = worn ? worn->armColor : Item::kClassicArm;
  for (HandControll* hand : root->GetComponentsInChildren<HandControll>(true)) {
    // The hand paints its arm this colour whenever it is not warning (grab, too long).
    hand->hand = arm;
    // The line is painted at once too, so it does not wait for the hand's own painting.
    if (engine::LineRenderer* line = hand->line.Get()) line->SetColors(arm, arm);
  }
}

void ShopPanel::SetUp() {
  if (engine::GameObject* stage = previewStage.Get()) stage->SetActive(true);
  if (engine::SkeletonAnimation* hero = heroAni.Get()) {
    // initialSkin is set before Initialize because a rebuilt skeleton starts from it.
    hero->initialSkin = Item::SkinName(Items().CurrentSkin(type));
    hero->Initialize();
    hero->SetSkin(hero->initialSkin);
  }
  ActiveTab(0);
  Show();
  if (CoinManager* coins = CoinManager::Instance()) coins->Show(1);
  if (engine::Text* label = freeCoinText.Get()) label->text = "+" + std::to_string(coinReward);
}

// Buttons are matched to skins by position: with 12 buttons and 9 skins, buttons 9 to 11 are
// hidden, and skins beyond the last button are not shown.
void ShopPanel::ActiveTab(int32_t family) {
  type = family;
  const std::vector<Item>& list = Items().Get(family);
  for (size_t i = 0; i < buttons.size(); ++i) {
    ShopButton* b = buttons[i].Get();
    if (!b) continue;
    const bool shown = i < list.size();
    b->gameObject()->SetActive(shown);
    if (shown) b->SetUp(list[i].id, family, list[i]);
  }
  if (family != 0) return;
  // The skin's id serves as a button index, which works because ids equal their position in the
  // list.
  const size_t current = static_cast<size_t>(Items().CurrentSkin(family));
  currentButton = current < buttons.size() ? buttons[current].Get() : nullptr;
  for (size_t i = 0; i < buttons.size() && i < list.size(); ++i)
    if (ShopButton* b = buttons[i].Get()) b->SetSelected(b == currentButton.Get());
}

// Highlights the button among those shown, locked or not, then wears its skin if it is owned. It
// must run after the button's isUnlocked has been refreshed.
void ShopPanel::SetSelected(ShopButton* button) {
  const size_t shown = Items().Get(type).size();
  for (size_t i = 0; i < buttons.size() && i < shown; ++i)
    if (ShopButton* b = buttons[i].Get()) b->SetSelected(b == button);
  if (!button || !button->isUnlocked) return;
  // Stored before the refill and the thief's refresh: ActiveTab reads the current skin from the
  // store to decide which cell says it is worn. ActiveTab calls the buttons' SetSelected and not
  // this one, so the two do not loop.
  PrefInfo::SetCurrentSkin(button->item.id, type);
  ActiveTab(type);
  // The home screen's thief stands behind the shop: it changes with the skin.
  if (HomeThief* thief = HomeThief::Instance()) thief->Refresh();
}

// Changes the hero alone; nothing is stored, so a locked skin can be tried on.
void ShopPanel::ChangePreview(int32_t id) { Dress(heroAni.Get(), id); }

void ShopPanel::OnClickFreeCoin() {
  PlayClick();
  if (CurrentAdsState() == AdsState::UnlockAll) {
    OnReward();
    return;
  }
  // An ad that answers after the shop closed pays nothing, as everywhere in the menus.
  engine::Handle<ShopPanel> self(this);
  ShowRewardedAd([self](bool earned) {
    if (!earned) return;
    if (ShopPanel* shop = self.Get(); shop && shop->gameObject()->activeInHierarchy()) shop->OnReward();
  });
}

// The coins do not depend on the effect: they are added even if the burst is dropped because
// another is still being generated.
void ShopPanel::OnReward() {
  if (gameObject()->activeInHierarchy())
    if (RewardEffect* effect = RewardEffect::Instance())
      effect->SetUp(kFreeCoinPieces, startCoinFly.Get(), true, kShopCounterTarget, 0, 0, false);
  if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(coinReward);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(s->GetCoinClip(), 0.85f);
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("ADS_REWARD_FREECOIN_SHOP");
}

void ShopPanel::Close() {
  PlayClick();
  Panel::Close();
}

void ShopPanel::Deactive() {
  Panel::Deactive();
  // SetUp switched the stage on separately from the panel, so closing the panel has to switch it
  // off.
  if (engine::GameObject* stage = previewStage.Get()) stage->SetActive(false);
  // The shop showed only its own coin counter; the screen under it gets its counters back.
  if (CoinManager* coins = Singleton<CoinManager>::Live()) coins->Show(-1);
}

}  // namespace game
