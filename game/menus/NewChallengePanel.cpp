/*
 * Fills and shows the offer of a newly opened side mode, then carries out the player's choice.
 * SetUp must accept a mode first, because currentMode decides what PlayNow starts and what the
 * analytics events are called. Playing or continuing closes the panel through Close, while leaving
 * for the home screen or the shop clears the game and shuts the panel at once through CloseNow.
 * The back key chooses nothing and leaves the offer standing.
 */
#include "game/menus/NewChallengePanel.h"

#include "game/app/Controller.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/EffectManager.h"
#include "game/level/GameController.h"
#include "game/level/ResultPanel.h"
#include "game/menus/Home.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/GameUI.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>

namespace game {

void NewChallengePanel::Reflect(engine::TypeBuilder<NewChallengePanel>& t) {
  t.Field("currentMode", &NewChallengePanel::currentMode)
      .Field("totalHintText", &NewChallengePanel::totalHintText)
      .Field("modeText", &NewChallengePanel::modeText)
      .Field("lvText", &NewChallengePanel::lvText)
      .Field("previewImg", &NewChallengePanel::previewImg)
      .Field("backgroundPreview", &NewChallengePanel::backgroundPreview)
      .Field("previewSprites", &NewChallengePanel::previewSprites)
      .Field("backgroundSprite", &NewChallengePanel::backgroundSprite)
      .Method("SetUp", &NewChallengePanel::SetUp)
      .Method("PlayNow", &NewChallengePanel::PlayNow)
      .Method("ContinueNormalMode", &NewChallengePanel::ContinueNormalMode)
      .Method("OnClickHome", &NewChallengePanel::OnClickHome)
      .Method("OnClickShop", &NewChallengePanel::OnClickShop);
}
FILCH_REGISTER(NewChallengePanel)

std::optional<size_t> SideModeIndex(GameMode mode) {
  const int m = static_cast<int>(mode);
  // The bounds match the three-entry picture arrays, so a returned index can be used on them
  // unchecked.
  if (m < 1 || m > 3) return std::nullopt;
  return static_cast<size_t>(m - 1);
}

void NewChallengePanel::PostInit() { Singleton<NewChallengePanel>::Claim(this, SecondInstance::LastWins); }

void NewChallengePanel::OnBack() {
  // The back key leaves the choice open: the panel goes back on the stack it was popped from.
  if (BackButtonController* back = BackButtonController::Instance()) back->Register(this, false);
}

void NewChallengePanel::SetUp(GameMode mode) {
  const std::optional<size_t> index = SideModeIndex(mode);
  // Checked before anything is written, so a refused mode leaves currentMode and the widgets as
  // they were and does not show the panel.
  if (!index) {
    MyDebug::LogWarning("NewChallengePanel: no challenge for " + ToString(mode));
    return;
  }
  currentMode = mode;
  const std::string font = LocalizedDefaultFont();
  if (engine::Text* t = totalHintText.Get()) {
    t->font = font;
    t->text = std::to_string(PrefInfo::TotalHint());
  }
  if (EffectManager* effects = EffectManager::Instance()) effects->PlayFireWork();
  if (engine::Image* img = previewImg.Get()) img->SetSprite(previewSprites[*index]);
  if (engine::Image* img = backgroundPreview.Get()) img->SetSprite(backgroundSprite[*index]);
  if (engine::Text* t = modeText.Get()) t->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
  if (engine::Text* t = lvText.Get()) {
    GameController* gc = GameController::Instance();
    LevelManager* lm = gc ? gc->levelManager.Get() : nullptr;
    // Level list 0 is the main mode's. Without a level manager the total is 0, and the title then
    // shows no level above 0.
    const int total = lm ? lm->GetTotalLevel(0) : 0;
    t->font = font;
    // The unlocked count can pass the last level once everything is finished; with 50 levels, a
    // count of 51 is shown as 50.
    t->text = LevelTitle(LocalizedText("/Common/LevelText", "Level {0}"),
                         std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), total));
  }
  Show();
}

// The panel leaves the back stack before it is deactivated; otherwise the next back press could
// reach a panel that is no longer on screen.
void NewChallengePanel::CloseNow() {
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  Deactive();
}

void NewChallengePanel::PlayNow() {
  // Comes before Close, so a refusal for lack of hearts leaves the panel open with both choices
  // still available.
  if (!Home::CheckHearts()) return;
  Close();
  GameController* gc = GameController::Instance();
  LevelManager* lm = gc ? gc->levelManager.Get() : nullptr;
  if (!lm) return;
  const int total = lm->GetTotalLevel(static_cast<int32_t>(currentMode));
  // Held to the mode's last level, so a finished mode replays that one instead of asking for a
  // level that does not exist.
  gc->SetUp(std::min(PrefInfo::GetTotalUnlockedLevel(currentMode), total), currentMode, false, false, false);
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent("NEWCHALLENGEPANEL_" + ToString(currentMode) + "_PLAYNOW");
}

void NewChallengePanel::ContinueNormalMode() {
  Close();
  // The win panel's ending is skipped before the next level is requested, since this panel stands
  // in for its Next button.
  if (ResultPanel* win = ResultPanel::Instance()) win->SkipEndGame();
  if (GameController* gc = GameController::Instance()) gc->NextLevel();
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent("NEWCHALLENGEPANEL_" + ToString(currentMode) + "_CONTINUENORMALMODE");
}

void NewChallengePanel::OnClickHome() {
  // The level is cleared before the home screen is set up and shown, so the two are not up
  // together.
  if (GameController* gc = GameController::Instance()) gc->Clear();
  CloseNow();
  if (Home* home = Home::Instance()) {
    home->SetUp();
    home->Show();
  }
}

void NewChallengePanel::OnClickShop() {
  if (GameController* gc = GameController::Instance()) gc->Clear();
  // Shut before the shop is set up, so this panel is already off the back stack when the shop
  // opens.
  CloseNow();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

}  // namespace game
