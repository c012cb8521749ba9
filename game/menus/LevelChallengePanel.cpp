/*
 * Lists a side mode's levels as pages of buttons and starts the chosen one. SetUp picks the
 * opening page, then either fills the buttons or shows the lock with the main level reached. Next
 * and Previous move the page and refill the same buttons, relying on the currentMode that SetUp
 * stored. A LevelButton turns away locked levels and players without hearts, then passes itself to
 * the panel, which closes and calls Controller. Button levels count from 0, while captions and
 * PlayChallenge count from 1.
 */
#include "game/menus/LevelChallengePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/ui/RectTransform.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/localization/Localization.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/menus/Home.h"
#include "game/menus/LevelPages.h"
#include "game/menus/SelectLevelPanel.h"
#include "game/services/AdsState.h"
#include "game/services/MasterControl.h"
#include "game/ui/GameUI.h"
#include "game/ui/MessagePanel.h"

#include <algorithm>
#include <string>

namespace game {

void LevelButton::Reflect(engine::TypeBuilder<LevelButton>& t) {
  t.Field("level", &LevelButton::level)
      .Field("levelText", &LevelButton::levelText)
      .Field("panelImg", &LevelButton::panelImg)
      .Field("lockedSprite", &LevelButton::lockedSprite)
      .Field("unlockedSprite", &LevelButton::unlockedSprite)
      .Field("currentSprite", &LevelButton::currentSprite)
      .Field("lockStage", &LevelButton::lockStage)
      .Field("completeStage", &LevelButton::completeStage)
      .Field("questionStage", &LevelButton::questionStage)
      .Method("SetUp", &LevelButton::SetUp)
      .Method("Select", &LevelButton::Select);
}
FILCH_REGISTER(LevelButton)

void LevelButton::SetUp(int32_t lvl, bool isSelected, bool isUnlocked) {
  // The same button serves every page, so the marks of its last level are cleared before one is
  // chosen.
  for (auto* stage : {&lockStage, &completeStage, &questionStage})
    if (engine::GameObject* g = stage->Get()) g->SetActive(false);
  level = lvl;
  // Levels count from 0 here: lvl 0 is captioned "Quiz 1".
  if (engine::Text* t = levelText.Get()) t->text = LevelTitle(LocalizedText("/Challenge/Quiz", "Quiz {0}"), lvl + 1);
  // Selection outranks the lock for the panel sprite, but the lock outranks selection for the
  // stage below. A selected, locked button would show currentSprite with lockStage.
  if (engine::Image* img = panelImg.Get())
    img->sprite = isSelected ? currentSprite : isUnlocked ? unlockedSprite : lockedSprite;
  engine::GameObject* shown = !isUnlocked ? lockStage.Get() : isSelected ? questionStage.Get() : completeStage.Get();
  if (shown) shown->SetActive(true);
  isLocked = !isUnlocked;
}

void LevelButton::Select() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::homeClick);
  // The lock is tested before the hearts, so a locked level explains itself instead of opening the
  // heart panel.
  if (isLocked) {
    if (MessagePanel* m = MessagePanel::Instance())
      m->SetUp(LocalizedText("/FinishMode/KeepPlayingText", "Keep playing the main levels to unlock more!"),
               LocalizedText("/Common/MessageText", "Message"), false);
    return;
  }
  // No level starts without a heart, from any play button.
  HeartManager* hearts = HeartManager::Instance();
  // UnlockAll skips the heart rule. Otherwise a missing HeartManager counts as having no heart.
  if (CurrentAdsState() != AdsState::UnlockAll && (!hearts || !hearts->CanPlay())) {
    if (HeartPanel* h = HeartPanel::Instance()) h->SetUp();
    return;
  }
  if (LevelChallengePanel* p = LevelChallengePanel::Instance()) p->OnSelected(this);
}

void LevelChallengePanel::Reflect(engine::TypeBuilder<LevelChallengePanel>& t) {
  t.Field("buttons", &LevelChallengePanel::buttons)
      .Field("modeNameText", &LevelChallengePanel::modeNameText)
      .Field("normalLevelText", &LevelChallengePanel::normalLevelText)
      .Field("pageText", &LevelChallengePanel::pageText)
      .Field("unlockObj", &LevelChallengePanel::unlockObj)
      .Field("lockObj", &LevelChallengePanel::lockObj)
      .Field("nextBtn", &LevelChallengePanel::nextBtn)
      .Field("prevBtn", &LevelChallengePanel::prevBtn)
      .Field("modePreviewImg", &LevelChallengePanel::modePreviewImg)
      .Field("levelPerPage", &LevelChallengePanel::levelPerPage)
      .Field("currentMode", &LevelChallengePanel::currentMode)
      .Field("current", &LevelChallengePanel::current)
      .Method("SetUp", &LevelChallengePanel::SetUp)
      .Method("Next", &LevelChallengePanel::Next)
      .Method("Previous", &LevelChallengePanel::Previous)
      .Method("PlayNormalLevel", &LevelChallengePanel::PlayNormalLevel)
      .Method("OnClickQuitBtn", &LevelChallengePanel::OnClickQuitBtn);
}
FILCH_REGISTER(LevelChallengePanel)

void LevelChallengePanel::PostInit() {
  Singleton<LevelChallengePanel>::Claim(this, SecondInstance::LastWins);
  // Parts that reach it through the pending list call it by name.
}

void LevelChallengePanel::OnDestroy() {
  Singleton<LevelChallengePanel>::Release(this);
}

int LevelChallengePanel::LevelCount(GameMode mode) const {
  Controller* c = Controller::Instance();
  return c ? c->GetTotalLevel(mode) : 0;
}

namespace {
int MaxLevel(GameMode mode) {
  Controller* c = Controller::Instance();
  return c ? c->GetMaxLevel(mode) : 0;
}
}  // namespace

void LevelChallengePanel::SetUp(GameMode mode) {
  // A level is on its way: a second tap must not open the list over it.
  if (Home* home = Singleton<Home>::Live(); home && home->isStarted) return;
  if (mode == GameMode::Mode0) {
    // The main levels have their own panel.
    MyDebug::LogWarning("LevelChallengePanel serves the side modes: Mode0 goes to the level selection");
    if (SelectLevelPanel* p = SelectLevelPanel::Instance()) p->SetUp(mode);
    return;
  }
  currentMode = mode;
  // currentMode and current are set before anything is drawn: PrepareButton and SetText work out
  // their content from the page.
  current = pages::ChallengeOpenPage(PrefInfo::GetTotalUnlockedLevel(mode), LevelCount(mode), MaxLevel(mode),
                                     levelPerPage);
  SetText(mode);
  if (engine::Text* t = modeNameText.Get()) {
    t->font = LocalizedDefaultFont();
    const auto index = static_cast<size_t>(mode);
    // Mode1 looks up "/Common/Mode1" and falls back to the built-in name. The bound check guards
    // the array against a mode without a name.
    if (index < Controller::MODE_NAMES.size())
      t->text = LocalizedText("/Common/Mode" + std::to_string(index), Controller::MODE_NAMES[index]);
  }
  // A mode is open once its highest playable level is above 0, or when everything is unlocked. The
  // buttons are filled only then; a closed mode shows the lock part instead.
  const bool open = MaxLevel(mode) > 0 || CurrentAdsState() == AdsState::UnlockAll;
  if (open) PrepareButton(mode);
  if (engine::GameObject* g = lockObj.Get()) g->SetActive(!open);
  if (engine::GameObject* g = unlockObj.Get()) g->SetActive(open);
  if (!open)
    if (engine::Text* t = normalLevelText.Get())
      t->text = LevelTitle(LocalizedText("/Common/LevelText", "Level {0}"),
                           PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0));
  // SetText reads whether unlockObj is active, and that was switched only just above. The first
  // call saw the old state, so without this one a newly opened mode could miss its page number.
  if (open) SetText(mode);
  Show();
}

void LevelChallengePanel::SetText(GameMode mode) {
  // Arrows appear only when the levels overflow one page: with 12 per page, 12 levels show none
  // and 13 show both.
  const bool paged = levelPerPage < LevelCount(mode);
  const bool open = unlockObj.Get() && unlockObj.Get()->activeSelf();
  if (engine::GameObject* g = nextBtn.Get()) g->SetActive(paged);
  if (engine::GameObject* g = prevBtn.Get()) g->SetActive(paged);
  if (engine::Image* img = modePreviewImg.Get()) img->sprite = {};
  if (engine::Text* t = pageText.Get()) {
    t->gameObject()->SetActive(paged && open);
    // Pages count from 0, so current 0 reads "Page 1".
    t->text = LevelTitle(LocalizedText("/Common/Page", "Page {0}"), current + 1);
  }
}

void LevelChallengePanel::PrepareButton(GameMode mode) {
  const int count = LevelCount(mode);
  const int unlocked = PrefInfo::GetTotalUnlockedLevel(mode);
  const int maxLevel = MaxLevel(mode);
  const bool unlockAll = CurrentAdsState() == AdsState::UnlockAll;
  // The scene's x positions are recorded once, before the first mirroring; read again later, they
  // could already be flipped. A missing button still adds a 0, so that the indices stay in step
  // with buttons.
  if (columnX_.empty())
    for (const auto& h : buttons) {
      auto* r = h.Get() ? h.Get()->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
      columnX_.push_back(r ? r->anchoredPosition.x : 0);
    }
  const bool mirrored = Localization::CurrentLanguage() == "ar";
  for (size_t i = 0; i < buttons.size(); ++i) {
    LevelButton* b = buttons[i].Get();
    if (!b) continue;
    // Arabic runs from right to left, so the columns swap sides: a button at x 120 moves to -120.
    // Setting it from the recorded value on each call also restores the layout after a switch to
    // another language.
    if (auto* r = b->gameObject()->GetComponent<engine::RectTransform>(); r && i < columnX_.size())
      r->anchoredPosition.x = mirrored ? -columnX_[i] : columnX_[i];
    // With 12 per page, button 3 on page 2 stands for level 3 + 2 * 12 = 27, captioned "Quiz 28".
    // levelPerPage has to match the number of buttons, or pages would overlap or skip levels.
    const int k = static_cast<int>(i) + current * levelPerPage;
    const pages::ChallengeLook look = pages::ChallengeButton(k, unlocked, count, maxLevel, unlockAll);
    b->gameObject()->SetActive(look.shown);
    // Buttons that are not shown keep their old content; they are filled again before they
    // reappear.
    if (look.shown) b->SetUp(k, look.selected, look.unlocked);
  }
}

void LevelChallengePanel::Next() {
  // The page moves first, since both calls below read current. ChallengeStep gets the level count
  // and page size to settle what happens at the ends.
  current = pages::ChallengeStep(current, 1, LevelCount(currentMode), levelPerPage);
  PrepareButton(currentMode);
  SetText(currentMode);
  PlayClick();
}

void LevelChallengePanel::Previous() {
  current = pages::ChallengeStep(current, -1, LevelCount(currentMode), levelPerPage);
  PrepareButton(currentMode);
  SetText(currentMode);
  PlayClick();
}

void LevelChallengePanel::OnSelected(LevelButton* button) {
  if (!button) return;
  Close();
  // Turns the button's 0-based level into the 1-based number: the button captioned "Quiz 5" holds
  // 4 and starts level 5.
  if (Controller* c = Controller::Instance()) c->PlayChallenge(button->level + 1, currentMode, true, false);
}

void LevelChallengePanel::PlayNormalLevel() {
  HeartManager* hearts = HeartManager::Instance();
  // The same heart rule as LevelButton::Select. It comes before Close, so a refused player still
  // has this panel.
  if (CurrentAdsState() != AdsState::UnlockAll && (!hearts || !hearts->CanPlay())) {
    if (HeartPanel* h = HeartPanel::Instance()) h->SetUp();
    return;
  }
  Close();
  // Once all main levels are done the unlocked number passes the total: 121 unlocked of 120 plays
  // level 120.
  const int level = std::min(LevelCount(GameMode::Mode0), PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0));
  if (Controller* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, true, false);
}

void LevelChallengePanel::OnClickQuitBtn() {
  // The panel closes before the ad is requested, so leaving does not depend on the ad.
  Close();
  ShowInterstitialAd();
}

}  // namespace game
