/*
 * Draws the side-mode buttons from saved progress and starts a mode when its button is tapped.
 * Nothing about the lock is stored: a refresh and a tap each read the unlocked counts again, so a
 * button's picture is only as recent as its last refresh, while a tap goes by current progress. A
 * tap passes the access rules, then the heart check, and only then marks the home screen as
 * started and hands over to the controller. The manager gathers the buttons under its holder and
 * refreshes them together.
 */
#include "game/menus/ModeButton.h"

#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/menus/Home.h"
#include "game/menus/ModeRules.h"
#include "game/ui/GameUI.h"
#include "game/ui/MessagePanel.h"

#include <algorithm>

namespace game {

void ModeButton::Reflect(engine::TypeBuilder<ModeButton>& t) {
  t.Field("mode", &ModeButton::mode)
      .Field("notiObj", &ModeButton::notiObj)
      .Field("levelToUnlockMode", &ModeButton::levelToUnlockMode)
      .Field("currentSprite", &ModeButton::currentSprite)
      .Field("lockSprite", &ModeButton::lockSprite)
      .Field("unlockSprite", &ModeButton::unlockSprite)
      .Field("captionText", &ModeButton::captionText)
      .Field("lockIcon", &ModeButton::lockIcon)
      .Method("OnSelected", &ModeButton::OnSelected);
}
FILCH_REGISTER(ModeButton)

void ModeButtonManager::Reflect(engine::TypeBuilder<ModeButtonManager>& t) {
  t.Field("holder", &ModeButtonManager::holder)
      .Field("buttons", &ModeButtonManager::buttons)
      .Method("SetUp", &ModeButtonManager::SetUp)
      .Method("OnSelected", &ModeButtonManager::OnSelected);
}
FILCH_REGISTER(ModeButtonManager)

namespace {

// Gives 0 without a controller, so an unlocked count of 1 or more then reads as exhausted.
int MaxLevel(GameMode mode) {
  Controller* c = Controller::Instance();
  return c ? c->GetMaxLevel(mode) : 0;
}

}  // namespace

void ModeButton::OnEnable() { Refresh(); }

void ModeButton::Refresh() {
  const int unlockedMain = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  const bool locked = unlockedMain < levelToUnlockMode;
  if (engine::Image* img = currentSprite.Get()) img->SetSprite(locked ? lockSprite : unlockSprite);
  if (engine::GameObject* lock = lockIcon.Get()) lock->SetActive(locked);
  if (engine::Text* caption = captionText.Get()) {
    caption->font = LocalizedDefaultFont();
    caption->text = locked ? LevelTitle(LocalizedText("/Home/ModeOpensAt", "From level {0}"), levelToUnlockMode)
                           : Controller::MODE_NAMES[static_cast<size_t>(mode)];
  }
  Controller* c = Controller::Instance();
  const int total = c ? c->GetTotalLevel(mode) : 0;
  // Capped at the levels that exist, so an open limit beyond the mode's content cannot keep the
  // notice lit.
  const int maxLevel = std::min(MaxLevel(mode), total);
  // The count includes the level to play next, hence the minus one: with 10 open levels the notice
  // shows at an unlocked count of 10 and goes out at 11.
  if (engine::GameObject* noti = notiObj.Get()) noti->SetActive(PrefInfo::GetTotalUnlockedLevel(mode) - 1 < maxLevel);
}

void ModeButton::OnSelected() {
  MyDebug::Log("Play level now");
  Home* home = Home::Instance();
  // One start per tap, and none without a heart, as for the play button.
  if (home && home->isStarted) return;
  const int unlocked = PrefInfo::GetTotalUnlockedLevel(mode);
  // The unlock-all state skips both the threshold and the exhausted check, but not the heart check
  // below.
  if (CurrentAdsState() != AdsState::UnlockAll) {
    const ModeAccess access = ModeAccessFor(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), levelToUnlockMode,
                                            unlocked, MaxLevel(mode));
    // Left null when the mode is playable, so neither message is set up. The return below depends
    // on access alone, so a refused tap stops even with no message panel.
    MessagePanel* m = access == ModeAccess::Playable ? nullptr : MessagePanel::Instance();
    if (m && access == ModeAccess::Locked)
      m->SetUp(LevelTitle(LocalizedText("/Common/UnlockEmojiMode", "Reach level {0} to unlock this mode!"),
                          levelToUnlockMode),
               LocalizedText("/Common/MessageText", "Message"), false);
    if (m && access == ModeAccess::Exhausted)
      m->SetUp(LocalizedText("/FinishMode/KeepPlayingText", "Keep playing the main levels to unlock more!"),
               LocalizedText("/Common/MessageText", "Message"), false);
    if (access != ModeAccess::Playable) return;
  }
  if (!Home::CheckHearts()) return;
  // Set only after every refusal has had its chance to return; setting it earlier would make the
  // guard at the top swallow the next tap after a refusal.
  if (home) home->isStarted = true;
  if (Controller* c = Controller::Instance()) c->PlayChallenge(unlocked, mode, true, false);
  if (SoundManager* s = Sound()) {
    s->StopMusic();
    s->PlaySFX(SFX::homeClick);
  }
}

void ModeButtonManager::SetUp() {
  // The holder is searched only while the list is empty, so buttons assigned beforehand are kept
  // and repeated calls add no duplicates.
  if (!buttons.empty()) return;
  if (engine::GameObject* h = holder.Get())
    for (ModeButton* b : h->GetComponentsInChildren<ModeButton>()) buttons.emplace_back(b);
}

void ModeButtonManager::Refresh() {
  SetUp();
  // Inactive buttons are skipped because OnEnable refreshes them when they come back.
  for (const auto& b : buttons)
    if (ModeButton* button = b.Get(); button && button->gameObject()->activeInHierarchy()) button->Refresh();
}

void ModeButtonManager::OnSelected(GameMode mode) {
  if (Controller* c = Controller::Instance())
    c->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(mode), mode, true, false);
}

}  // namespace game
