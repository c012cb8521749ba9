/*
 * Drives the HUD through one level at a time. SetUp resets the counters, writes the title and the
 * hint count, shows the HUD and stops routines left from before. From then on the buttons act on
 * the selected LevelMap or on GameController, while Update counts the time towards the hint
 * animation. The end of a level comes in through ShowResult or ShowResultFail, which wait
 * timeActiveResultPanel seconds and then swap the HUD for a result panel. Controllers are fetched
 * anew at each use and tested for null, so a missing one just skips its step.
 */
#include "game/ui/GameUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/level/LevelMap.h"
#include "game/services/MasterControl.h"
#include "game/ui/BackButtonController.h"
#include "game/economy/CoinManager.h"
#include "game/economy/EffectManager.h"
#include "game/economy/OverHintPanel.h"
#include "game/level/ResultPanel.h"
#include "game/level/ResultPanelFail.h"
#include "game/services/FireBaseManager.h"
#include "game/settings/PausePanel.h"
#include "game/settings/SettingPanel.h"

namespace game {

void GameUI::Reflect(engine::TypeBuilder<GameUI>& t) {
  t.Field("challengeLevelText", &GameUI::challengeLevelText)
      .Field("HintText", &GameUI::HintText)
      .Field("hintButton", &GameUI::hintButton)
      .Field("adsBtnObj", &GameUI::adsBtnObj)
      .Field("gameUIAnim", &GameUI::gameUIAnim)
      .Field("hintImage", &GameUI::hintImage)
      .Field("hintImage2", &GameUI::hintImage2)
      .Field("timeActiveResultPanel", &GameUI::timeActiveResultPanel)
      .Field("timeToPlayHintAnim", &GameUI::timeToPlayHintAnim)
      .Field("totalClickHint", &GameUI::totalClickHint)
      .Field("hintSprite", &GameUI::hintSprite)
      .Field("hintSprite2", &GameUI::hintSprite2)
      .Field("canBack", &GameUI::canBack)
      .Field("currentTime", &GameUI::currentTime)
      .Field("canShowHintAnim", &GameUI::canShowHintAnim)
      .Method("SetUp", &GameUI::SetUp)
      .Method("UpdateHint", &GameUI::UpdateHint)
      .Method("Hint", &GameUI::Hint)
      .Method("Skip", &GameUI::Skip)
      .Method("Retry", &GameUI::Retry)
      .Method("OpenPause", &GameUI::OpenPause)
      .Method("ToHome", &GameUI::ToHome)
      .Method("CheckAd", &GameUI::CheckAd)
      .Method("ShowResult", &GameUI::ShowResult)
      .Method("ShowResultFail", &GameUI::ShowResultFail)
      .Method("OnLanguageChanged", &GameUI::OnLanguageChanged)
      .Method("Back", &GameUI::Back);
}
FILCH_REGISTER(GameUI)

namespace {

// Null when the controller, its level manager or the selected map is missing, so callers test the
// result before using it.
LevelMap* SelectedMap() {
  GameController* gc = GameController::Instance();
  LevelManager* lm = gc ? gc->levelManager.Get() : nullptr;
  return lm ? lm->selectedLevelMap.Get() : nullptr;
}

// The level's outcome is taken: nothing on the HUD may start another one.
bool OutcomeTaken(const LevelMap* map) {
  GameController* gc = GameController::Instance();
  return (map && map->isFinished) || (gc && gc->isLevelDone);
}

int32_t CurrentLevel() {
  GameController* gc = GameController::Instance();
  return gc ? gc->currentLevel : 0;
}

}  // namespace

// The order of the tests is the rule: canShow comes first, so that no hint is spent where none can
// be shown, and the free cases come before the count. With canShow true and both flags false, 0
// held gives OpenOffer and 3 held gives SpendAndShow; with the flag stored, 0 held still gives
// Show.
HintAction DecideHint(bool canShow, bool unlockAll, bool hintFlagStored, int hintsHeld) {
  if (!canShow) return HintAction::Nothing;
  if (unlockAll || hintFlagStored) return HintAction::Show;
  return hintsHeld <= 0 ? HintAction::OpenOffer : HintAction::SpendAndShow;
}

// With level 12, "Level {0}" gives "Level 12", and a text without the placeholder, such as
// "Stage", gives "Stage 12".
std::string LevelTitle(const std::string& format, int32_t level) {
  std::string number = std::to_string(level);
  return format.find("{0}") != std::string::npos ? FormatPlaceholders(format, {number}) : format + " " + number;
}

void GameUI::PostInit() {
  Singleton<GameUI>::Claim(this, SecondInstance::LastWins);
  // Once for the HUD's life: the handler only rewrites the title, so more would add nothing.
  if (!languageHooked_) {
    languageHooked_ = true;
    // The callback keeps a handle rather than this, so a language switch after the HUD is gone
    // finds null and does nothing.
    engine::Handle<GameUI> self(this);
    languageCallback_ = Localization::AddOnSwitchLanguageDelegate([self] {
      if (GameUI* ui = self.Get()) ui->OnLanguageChanged();
    });
  }
}

void GameUI::OnDestroy() {
  // Only a hooked HUD has a callback id to give back.
  if (languageHooked_) Localization::RemoveOnSwitchLanguageDelegate(languageCallback_);
  languageHooked_ = false;
  Singleton<GameUI>::Release(this);
}

// Leaves out the opening sound that Panel::Show plays.
void GameUI::Show() { Active(); }

void GameUI::Hide() {
  if (engine::Animator* a = ani.Get()) a->SetTrigger("Close");
}

// Unlike Panel::Active this makes no Register call, which keeps the HUD off the back stack. The
// old state is read before the change, so setting up a level on a HUD already showing traces no
// second opening.
void GameUI::Active() {
  bool wasOpen = gameObject()->activeSelf();
  gameObject()->SetActive(true);
  if (!wasOpen) engine::Trace::Emit("panel_open", {{"panel", PanelName()}});
}

void GameUI::Deactive() {
  // Every level set-up clears the level first: a HUD already hidden makes no closing sound.
  if (gameObject()->activeSelf())
    if (SoundManager* s = Sound()) s->PlaySFX(SFX::popUpClose, 0.5f);
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  // ShowHintAnim may have switched the animator off; the next level starts with it on.
  SetHintAnimOn(true);
  Panel::Deactive();
}

void GameUI::Close() { Deactive(); }

void GameUI::SetHintAnimOn(bool on) {
  if (engine::Animator* a = gameUIAnim.Get()) a->SetEnabled(on);
}

void GameUI::WriteTitle() {
  engine::Text* title = challengeLevelText.Get();
  if (!title) {
    MyDebug::LogError("NULL");
    return;
  }
  title->font = LocalizedDefaultFont();
  // The number's place differs by language, so the text carries it as {0}.
  title->text = LevelTitle(LocalizedText("/Common/LevelText", "Level {0}"), level_);
}

void GameUI::SetUp(int32_t level, GameMode) {
  totalClickHint = 0;
  currentTime = 0;
  canShowHintAnim = false;
  CheckAd();
  timer = 0;
  canBack = true;
  // Must come before WriteTitle, which takes the number from level_, as it does again when the
  // language changes.
  level_ = level;

  WriteTitle();
  UpdateHint();

  // A hint button that could show nothing would take a hint, or offer one, for nothing.
  LevelMap* map = SelectedMap();
  if (engine::GameObject* button = hintButton.Get()) button->SetActive(map && map->CanShowHint());

  Show();
  currentTime = 0;
  // Drops a result hand-over still waiting from the level before, which would otherwise open its
  // panel over the new level.
  StopAllCoroutines();
}

void GameUI::UpdateHint() {
  engine::Text* count = HintText.Get();
  if (!count) {
    MyDebug::LogError("NULL");
    return;
  }
  int held = PrefInfo::TotalHint();
  count->font = LocalizedDefaultFont();
  count->text = std::to_string(held);
  // Picks the sprite by whether hints are held: 0 gives entry 0, 4 gives entry 1. The size checks
  // below leave an image as it was when its list is too short.
  size_t entry = held > 0 ? 1 : 0;
  if (engine::Image* i = hintImage.Get(); i && entry < hintSprite.size()) i->SetSprite(hintSprite[entry]);
  if (engine::Image* i = hintImage2.Get(); i && entry < hintSprite2.size()) i->SetSprite(hintSprite2[entry]);
  count->gameObject()->SetActive(held > 0);
}

void GameUI::Hint() {
  LevelMap* map = SelectedMap();
  GameController* gc = GameController::Instance();
  bool flagStored = gc && Pref::Get(PrefKeys::LevelHint(gc->currentMode, gc->currentLevel)) == 1;
  // A level with nothing to show takes neither a hint nor an ad for it.
  bool unlockAll = CurrentAdsState() == AdsState::UnlockAll;
  HintAction action = DecideHint(map && map->CanShowHint(), unlockAll, flagStored, PrefInfo::TotalHint());
  // Past this line map is not null: a null map makes canShow false, and DecideHint answers that
  // with Nothing.
  if (action == HintAction::Nothing) return;
  // Counts an opened offer as well as a shown hint; Update does nothing more until this is
  // nonzero.
  ++totalClickHint;
  switch (action) {
    case HintAction::Nothing:
      break;
    case HintAction::Show:
      if (!unlockAll) MyDebug::Log("Show Hint");
      map->ShowHint();
      break;
    case HintAction::OpenOffer:
      if (OverHintPanel* offer = OverHintPanel::Instance()) offer->SetUp(false);
      break;
    case HintAction::SpendAndShow:
      SetHintAnimOn(true);
      // Starts the wait again, and with the flag cleared below Update can act once more at its
      // end.
      currentTime = 0;
      canShowHintAnim = false;
      if (CoinManager* coins = CoinManager::Instance()) coins->AddHint(-1);
      map->ShowHint();
      if (FireBaseManager* analytics = FireBaseManager::Instance())
        analytics->LogEvent("REWARDED_HINT_" + GameController::LevelText(CurrentLevel()));
      break;
  }
}

// Counts up to timeToPlayHintAnim, 15 s by default, and only then looks at the button.
// ShowHintAnim sets canShowHintAnim, so it runs once per wait, until SetUp or a spent hint clears
// the flag.
void GameUI::Update() {
  if (currentTime < timeToPlayHintAnim) {
    currentTime += engine::Time::deltaTime();
    return;
  }
  engine::GameObject* button = hintButton.Get();
  if (button && button->activeInHierarchy() && !canShowHintAnim && totalClickHint != 0) ShowHintAnim();
}

void GameUI::ShowHintAnim() {
  canShowHintAnim = true;
  SetHintAnimOn(false);
}

void GameUI::Skip() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
  // Once the outcome is taken a skip would win a level already won or lost.
  if (OutcomeTaken(SelectedMap())) return;
  if (CurrentAdsState() == AdsState::UnlockAll) {
    if (LevelMap* map = SelectedMap()) map->SkipFinish();
    return;
  }
  // The ad reports back later, perhaps when this object is already destroyed, so the callback
  // resolves a handle and gives up if it is empty.
  engine::Handle<GameUI> self(this);
  ShowRewardedAd([self](bool watched) {
    GameUI* ui = self.Get();
    if (!watched || !ui) return;
    // The ad may end after the level ended some other way.
    LevelMap* map = SelectedMap();
    if (!map || OutcomeTaken(map)) return;
    map->SkipFinish();
    if (FireBaseManager* analytics = FireBaseManager::Instance())
      analytics->LogEvent("REWARDAD_SKIP_" + GameController::LevelText(CurrentLevel()));
  });
}

void GameUI::Retry() {
  // Tested before the sound, so once the outcome is taken the button is silent too.
  if (OutcomeTaken(SelectedMap())) return;
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
  if (GameController* gc = GameController::Instance()) gc->Retry();
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent("LEVEL_REPLAY_INGAME_" + GameController::LevelText(CurrentLevel()));
}

void GameUI::OpenPause() {
  if (PausePanel* pause = PausePanel::Instance()) pause->SetUp();
  ShowInterstitialAd();
}

void GameUI::ToHome() {
  if (GameController* gc = GameController::Instance()) gc->Close();
}

void GameUI::CheckAd() {
  if (engine::GameObject* ads = adsBtnObj.Get()) ads->SetActive(true);
}

void GameUI::ShowResult(int32_t level, int32_t earnedCoin) {
  canBack = false;
  // Settings left open as the level ends would otherwise stay up along with the result.
  if (SettingPanel* settings = Singleton<SettingPanel>::Live(); settings && settings->gameObject()->activeSelf())
    settings->Close();
  StartCoroutine(DoShowResult(level, earnedCoin));
}

void GameUI::ShowResultFail(int32_t level, int32_t) {
  canBack = false;
  StartCoroutine(DoShowResultFail(level));
}

void GameUI::OnLanguageChanged() { WriteTitle(); }

engine::Routine GameUI::DoShowResult(int32_t level, int32_t earnedCoin) {
  co_await engine::WaitForSeconds{timeActiveResultPanel};
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clap, 1.0f, 0.5f);
  if (EffectManager* effects = EffectManager::Instance()) effects->PlayFireWork2();
  // Deactivating ends this routine at its next wait; the rest of this stretch still runs.
  Deactive();
  if (ResultPanel* panel = ResultPanel::Instance()) panel->SetUp(level, earnedCoin);
}

engine::Routine GameUI::DoShowResultFail(int32_t level) {
  // Cleared before the wait, so the lost level's coins are already 0 when ResultPanelFail is set
  // up.
  if (GameController* gc = GameController::Instance()) gc->currentEarnedCoin = 0;
  co_await engine::WaitForSeconds{timeActiveResultPanel};
  MyDebug::Log(std::to_string(level));
  if (ResultPanelFail* panel = ResultPanelFail::Instance()) panel->SetUp(level);
  // Nothing waits after this, so the routine has no later step to lose when the object goes
  // inactive.
  Deactive();
}

}  // namespace game
