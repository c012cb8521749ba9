/*
 * Freezes a level while its menu is up and routes the player out of it. SetUp stops the time
 * scale, and Check draws the switches from the preferences and pauses the looping effect. Close
 * brings time back but not the loop: Resume continues it, while BackHome and SelectLevel reset it.
 * A language delegate, added in PostInit and removed in OnDestroy, keeps the flag current.
 */
#include "game/settings/PausePanel.h"

#include "engine/core/Engine.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/economy/CoinShopPanel.h"
#include "game/level/GameController.h"
#include "game/services/MasterControl.h"
#include "game/settings/SettingSwitches.h"

#include <algorithm>
#include <charconv>

namespace game {

void PausePanel::Reflect(engine::TypeBuilder<PausePanel>& t) {
  t.Field("muteObj", &PausePanel::muteObj)
      .Field("unmuteObj", &PausePanel::unmuteObj)
      .Field("muteMusicObj", &PausePanel::muteMusicObj)
      .Field("unmuteMusicObj", &PausePanel::unmuteMusicObj)
      .Field("vibrationObj", &PausePanel::vibrationObj)
      .Field("unVibrationObj", &PausePanel::unVibrationObj)
      .Field("flagImg", &PausePanel::flagImg)
      .Field("flagSprites", &PausePanel::flagSprites)
      .Field("isSFXEnabled", &PausePanel::isSFXEnabled)
      .Field("levelRow", &PausePanel::levelRow)
      .Field("levelText", &PausePanel::levelText)
      .Field("level", &PausePanel::level)
      .Method("SetUp", &PausePanel::SetUp)
      .Method("Check", &PausePanel::Check)
      .Method("Sound", &PausePanel::Sound)
      .Method("Music", &PausePanel::Music)
      .Method("Vibration", &PausePanel::Vibration)
      .Method("BackHome", &PausePanel::BackHome)
      .Method("SelectLevel", &PausePanel::SelectLevel)
      .Method("Retry", &PausePanel::Retry)
      .Method("Setting", &PausePanel::Setting)
      .Method("Resume", &PausePanel::Resume)
      .Method("GoToShop", &PausePanel::GoToShop)
      .Method("LevelUp", &PausePanel::LevelUp)
      .Method("LevelDown", &PausePanel::LevelDown)
      .Method("ApplyLevel", &PausePanel::ApplyLevel);
}
FILCH_REGISTER(PausePanel)

namespace {
// No live hub counts as an ordinary build, so the level jump stays hidden and ApplyLevel does
// nothing.
bool UnlockAllBuild() {
  MasterControl* hub = MasterControl::Live();
  return hub && hub->adsState == AdsState::UnlockAll;
}

// Takes the text only if all of it is one number: "12" gives 12, while "12a", an empty text or a
// value too large for int gives the fallback.
int LevelNumber(const std::string& text, int fallback) {
  int value = fallback;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}
}  // namespace

void PausePanel::PostInit() {
  // A panel whose claim is refused stops here and adds no language callback.
  if (!Singleton<PausePanel>::Claim(this, SecondInstance::LastWins)) return;
  flagDict = FlagDict(flagSprites);
  Check();
  if (!languageHooked_) {
    languageHooked_ = true;
    // The callback keeps a handle instead of `this`, so a switch that comes after the panel is
    // gone finds null and does nothing.
    engine::Handle<PausePanel> self(this);
    languageCallback_ = Localization::AddOnSwitchLanguageDelegate([self] {
      if (PausePanel* panel = self.Get()) panel->OnLanguageChanged();
    });
  }
}

void PausePanel::OnDestroy() {
  if (languageHooked_) Localization::RemoveOnSwitchLanguageDelegate(languageCallback_);
  languageHooked_ = false;
  Singleton<PausePanel>::Release(this);
}

void PausePanel::OnLanguageChanged() { ShowFlag(flagDict, Pref::Get(PrefKeys::Language), flagImg); }

void PausePanel::Check() {
  // Only a stored 1 reads as on; the same goes for music and vibration below.
  isSFXEnabled = Pref::Get(PrefKeys::SoundOn) == 1;
  ShowSwitch(unmuteObj, muteObj, isSFXEnabled);
  ShowSwitch(unmuteMusicObj, muteMusicObj, Pref::Get(PrefKeys::MusicOn) == 1);
  ShowSwitch(vibrationObj, unVibrationObj, Pref::Get(PrefKeys::Vibration) == 1);
  OnLanguageChanged();
  // Part of every Check, so the loop is paused from PostInit as well as when the panel opens.
  if (SoundManager* s = Singleton<SoundManager>::Live()) s->PauseLoop();
}

void PausePanel::SetUp() {
  SetCanTap(false);
  // With the scale at 0, whatever has to move while the panel is open must run on real time.
  engine::Time::SetTimeScale(0);
  Check();
  if (engine::GameObject* row = levelRow.Get()) row->SetActive(UnlockAllBuild());
  if (engine::Text* t = levelText.Get()) t->text = level;
  Show();
}

void PausePanel::Close() {
  SetCanTap(true);
  engine::Time::SetTimeScale(1);
  Hide();
}

void PausePanel::OnBack() { Resume(); }

void PausePanel::Sound() {
  isSFXEnabled = SFXToggle(false);
  ShowSwitch(unmuteObj, muteObj, isSFXEnabled);
}

void PausePanel::Music() { ShowSwitch(unmuteMusicObj, muteMusicObj, MusicToggle(true)); }

void PausePanel::Vibration() { ShowSwitch(vibrationObj, unVibrationObj, VibrationToggle()); }

void PausePanel::Resume() {
  Close();
  PlayClick();
  if (SoundManager* s = game::Sound()) s->ContinueLoop();
}

void PausePanel::Retry() {
  // Called before Close, so the level's retry starts while the time scale is still 0; the other
  // exits close the panel first.
  if (GameController* gc = GameController::Instance()) gc->Retry();
  Close();
  PlayClick();
}

void PausePanel::BackHome() {
  Close();
  if (GameController* gc = GameController::Instance()) gc->Close();
  // Asked for only after the panel and the level have been told to close.
  ShowInterstitialAd();
  PlayClick();
  if (SoundManager* s = game::Sound()) s->ResetLoop();
}

void PausePanel::SelectLevel() {
  Close();
  // Mode-aware: a side mode's level goes back to its own list.
  if (GameController* gc = GameController::Instance()) gc->ToLevelMenu();
  if (SoundManager* s = game::Sound()) {
    s->PlayMusic(SFX::menutheme, 0.5f);
    s->ResetLoop();
  }
}

void PausePanel::Setting() {
  Close();
  PlayClick();
}

void PausePanel::GoToShop() {
  Close();
  if (GameController* gc = GameController::Instance()) gc->Clear();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

void PausePanel::LevelUp() {
  // Text that is not a number counts as 1 and so becomes 2.
  level = std::to_string(std::max(1, LevelNumber(level, 1) + 1));
  if (engine::Text* t = levelText.Get()) t->text = level;
}

void PausePanel::LevelDown() {
  // The lowest level is 1: from "1" the step gives 0, which max lifts back to 1.
  level = std::to_string(std::max(1, LevelNumber(level, 1) - 1));
  if (engine::Text* t = levelText.Get()) t->text = level;
}

void PausePanel::ApplyLevel() {
  // Checked here as well as in SetUp, since hiding the row does not stop a call by the registered
  // method name.
  if (!UnlockAllBuild()) return;
  // The fallback is 0, not 1 as in the steppers, so an unreadable text is refused below instead of
  // starting level 1.
  const int value = LevelNumber(level, 0);
  if (value < 1) return;
  Close();
  if (GameController* gc = GameController::Instance()) gc->SetUp(value, gc->currentMode, false, false, false);
}

}  // namespace game
