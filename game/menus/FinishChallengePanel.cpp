/*
 * Celebrates a finished side mode and leads the player on. SetUp finds the mode's preview index,
 * starts the effects and the sound, fills the panel and opens it. The back key and PlayNormalLevel
 * lead to the furthest main level, while the home and shop buttons clear the running game first
 * and leave through CloseNow.
 */
#include "game/menus/FinishChallengePanel.h"

#include "game/app/Controller.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/EffectManager.h"
#include "game/level/GameController.h"
#include "game/menus/Home.h"
#include "game/menus/NewChallengePanel.h"
#include "game/ui/BackButtonController.h"

#include <algorithm>

namespace game {

void FinishChallengePanel::Reflect(engine::TypeBuilder<FinishChallengePanel>& t) {
  t.Field("modeText", &FinishChallengePanel::modeText)
      .Field("previewImg", &FinishChallengePanel::previewImg)
      .Field("previewSprites", &FinishChallengePanel::previewSprites)
      .Field("clip", &FinishChallengePanel::clip)
      .Method("SetUp", &FinishChallengePanel::SetUp)
      .Method("PlayNormalLevel", &FinishChallengePanel::PlayNormalLevel)
      .Method("OnClickHome", &FinishChallengePanel::OnClickHome)
      .Method("OnClickShop", &FinishChallengePanel::OnClickShop);
}
FILCH_REGISTER(FinishChallengePanel)

void FinishChallengePanel::PostInit() { Singleton<FinishChallengePanel>::Claim(this, SecondInstance::LastWins); }

void FinishChallengePanel::OnBack() { PlayNormalLevel(); }

void FinishChallengePanel::SetUp(GameMode mode) {
  // Two numberings are in use: previewSprites starts at Mode1 and takes this index, while
  // MODE_NAMES takes the mode's own number. The index is not checked again, so it must stay below
  // the array's 3 entries.
  const std::optional<size_t> index = SideModeIndex(mode);
  if (!index) {
    MyDebug::LogWarning("FinishChallengePanel: no challenge for " + ToString(mode));
    return;
  }
  EffectManager* effects = EffectManager::Instance();
  if (effects) effects->PlayFireWork();
  if (engine::Text* t = modeText.Get()) t->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
  if (!clip.path.empty())
    if (SoundManager* s = Sound()) s->PlaySFX(clip, 1);
  if (effects) effects->PlayFireWork2();
  if (engine::Image* img = previewImg.Get()) img->SetSprite(previewSprites[*index]);
  Show();
}

void FinishChallengePanel::CloseNow() {
  // This way out does not go through Close, so it takes the panel off the back button's list
  // itself.
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  Deactive();
}

void FinishChallengePanel::PlayNormalLevel() {
  Close();
  GameController* gc = GameController::Instance();
  if (!gc) return;
  // With 0 hearts no main level is set up; the game controller is closed instead.
  if (PrefInfo::GetHeart() <= 0) {
    gc->Close();
    return;
  }
  gc->SetUpFurthestMainLevel();
}

void FinishChallengePanel::OnClickHome() {
  if (GameController* gc = GameController::Instance()) gc->Clear();
  CloseNow();
  if (Home* home = Home::Instance()) {
    // SetUp comes first: it reads the level from which Show picks the caption.
    home->SetUp();
    home->Show();
  }
}

void FinishChallengePanel::OnClickShop() {
  if (GameController* gc = GameController::Instance()) gc->Clear();
  CloseNow();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

}  // namespace game
