/*
 * Runs a level from loading to its outcome and on to whatever follows. SetUp passes through
 * PrepareLevel, which clears the old level, resets the per-level state, loads the map and sets
 * isPlaying only on success. FinishLevel and GameOver share isLevelDone, so just the first outcome
 * of a level counts; each starts a delayed result screen and, separately, a delayed ad. NextLevel
 * chooses between an end-of-mode panel, the rating prompt, a random level and the next number. The
 * other exits restore the time scale, close the game UI and clear the level before leaving.
 */
#include "game/level/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/PrefStore.h"
#include "game/app/Controller.h"
#include "game/common/MixArray.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/economy/CoinManager.h"
#include "game/economy/EffectManager.h"
#include "game/economy/HeartManager.h"
#include "game/economy/ShopPanel.h"
#include "game/level/CameraControl.h"
#include "game/menus/LevelChallengePanel.h"
#include "game/menus/SelectLevelPanel.h"
#include "game/menus/FinishChallengePanel.h"
#include "game/menus/FinishEndlessPanel.h"
#include "game/menus/Home.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"
#include "game/services/GameReviewController.h"
#include "game/ui/GameUI.h"
#include "game/ui/MessagePanel.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <cstdio>

namespace game {

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
  t.Field("levelManager", &GameController::levelManager)
      .Field("currentMode", &GameController::currentMode)
      .Field("currentLevel", &GameController::currentLevel)
      .Field("currentEarnedCoin", &GameController::currentEarnedCoin)
      .Field("playCount", &GameController::playCount)
      .Field("canTap", &GameController::canTap)
      .Field("randomIndex", &GameController::randomIndex)
      .Field("isPlaying", &GameController::isPlaying)
      .Field("timeWaitShowWin", &GameController::timeWaitShowWin)
      .Field("timeDelayShowInter", &GameController::timeDelayShowInter)
      .Field("isLevelDone", &GameController::isLevelDone)
      .Field("currentStar", &GameController::currentStar)
      .Field("isRetry", &GameController::isRetry)
      .Field("openedChallenge", &GameController::openedChallenge)
      .Method("SetUp", &GameController::SetUp)
      .Method("Clear", &GameController::Clear)
      .Method("Close", &GameController::Close)
      .Method("ToLevelMenu", &GameController::ToLevelMenu)
      .Method("ToIQPackMenu", &GameController::ToIQPackMenu)
      .Method("Retry", &GameController::Retry)
      .Method("RetryFail", &GameController::RetryFail)
      .Method("QuickContinue", &GameController::QuickContinue)
      .Method("NextLevel", &GameController::NextLevel)
      .Method("RandomLevelIndex", &GameController::RandomLevelIndex)
      .Method("FinishLevel", &GameController::FinishLevel)
      .Method("GameOver", &GameController::GameOver)
      .Method("QuickSkip", &GameController::QuickSkip)
      .Method("ShowAdsInter", &GameController::ShowAdsInter)
      .Method("ActiveUI", &GameController::ActiveUI)
      .Method("Init", &GameController::Init);
}
FILCH_REGISTER(GameController)

std::string GameController::LevelText(int level) {
  char buf[16];
  // Pads to three digits, so 7 becomes "007"; longer numbers keep all their digits.
  std::snprintf(buf, sizeof buf, "%03d", level);
  return buf;
}

void GameController::Awake() {
  // The first play controller stays; a second one is inert.
  if (!Singleton<GameController>::Claim(this, SecondInstance::KeepFirst)) return;
  if (LevelManager* lm = levelManager.Get()) lm->Init();
}

void GameController::Init() {
  if (LevelManager* lm = levelManager.Get()) lm->Init();
}

void GameController::SetUpFurthestMainLevel() {
  LevelManager* lm = levelManager.Get();
  const int total = lm ? lm->GetTotalLevel(0) : 0;
  // The unlocked count may run past the levels that exist, so the smaller number is taken.
  SetUp(std::min(total, PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)), GameMode::Mode0, false, false, false);
}

// The two unnamed flags have no effect. random only picks which analytics event is logged; the
// caller has already chosen the level.
void GameController::SetUp(int32_t level, GameMode mode, bool, bool, bool random) {
  if (EffectManager* effects = EffectManager::Instance()) {
    effects->StopFireWork2();
    effects->StopFireWork();
  }
  MyDebug::Log("SET UP GAME " + std::to_string(level) + " " + ToString(mode));
  LevelManager* lm = levelManager.Get();
  if (lm && lm->selectedLevelMap) Clear();
  canTap = true;
  PrepareLevel(level, mode);
  if (!isPlaying) return;  // the level could not be loaded; we are back on the home screen
  if (SoundManager* s = Sound()) s->PlayMusic(SFX::theme, 0.5f);
  if (MasterAdsController* ads = MasterAdsController::Instance()) ads->CountGame();
  if (FireBaseManager* analytics = FireBaseManager::Instance()) {
    if (random) analytics->LogLevelRandom(level, static_cast<int32_t>(mode));
    else analytics->LogLevel(level, static_cast<int32_t>(mode));
  }
}

void GameController::PrepareLevel(int32_t level, GameMode mode) {
  // Clear also sets isPlaying to false, and it becomes true again only at the end. SetUp relies on
  // this to tell whether the load worked.
  Clear();
  isLevelDone = false;
  openedChallenge = 0;
  currentLevel = level;
  currentEarnedCoin = 0;
  currentMode = mode;
  LevelManager* lm = levelManager.Get();
  if (!lm || !lm->SetUp(level, static_cast<int32_t>(mode))) {
    engine::Log::Error("level " + std::to_string(level) + " of " + ToString(mode) + " cannot be loaded");
    isPlaying = false;
    // Goes home first and opens the message afterwards, so that the message comes after the home
    // screen has been set up.
    Close();
    if (MessagePanel* m = MessagePanel::Instance())
      m->SetUp(LocalizedText("/Common/LevelMissingText", "This level could not be opened. Please try another one."),
               LocalizedText("/Common/OopsTitle", "Oops!"), false);
    return;
  }
  // Needs the new map, so it must come after the manager's SetUp.
  ShopPanel::WearCurrentSkin(lm->selectedLevelMap.Get() ? lm->selectedLevelMap->gameObject() : nullptr);
  // Every level starts with the rig where the last one's zooms and shakes cannot have moved it.
  if (CameraShake* rig = CameraShake::Instance()) rig->Restore();
  engine::Trace::Emit("level_setup", {{"mode", ToString(mode)}, {"level", level}});
  if (GameUI* ui = GameUI::Instance()) ui->SetUp(level, mode);
  isPlaying = true;
  // Counts successful loads only, retries included.
  ++playCount;
}

// Takes the level down without choosing a screen to go to; that is left to the callers. It is
// harmless with no map selected, and SetUp may run it twice in a row.
void GameController::Clear() {
  if (GameUI* ui = GameUI::Instance()) ui->Deactive();
  isPlaying = false;
  if (LevelManager* lm = levelManager.Get())
    if (LevelMap* map = lm->selectedLevelMap.Get()) map->Deactive();
}

void GameController::Close() {
  // The time scale is global, so a level left while it is changed would otherwise pass it on to
  // the home screen.
  engine::Time::SetTimeScale(1);
  if (GameUI* ui = GameUI::Instance()) ui->Close();
  Clear();
  if (Controller* c = Controller::Instance()) c->SetUpHome();
}

void GameController::ToLevelMenu() {
  engine::Time::SetTimeScale(1);
  if (GameUI* ui = GameUI::Instance()) ui->Close();
  Clear();
  // The level is left: nothing is on its way any more, so the side modes' list may open.
  if (Home* home = Singleton<Home>::Live()) home->isStarted = false;
  // currentMode still names the level just left, as Clear does not touch it, and it decides which
  // list opens.
  if (currentMode == GameMode::Mode0) {
    if (SelectLevelPanel* p = SelectLevelPanel::Instance()) p->SetUp(currentMode);
  } else if (LevelChallengePanel* p = LevelChallengePanel::Instance()) {
    p->SetUp(currentMode);
  }
}

// Leaves the level but opens no menu itself.
void GameController::ToIQPackMenu() {
  engine::Time::SetTimeScale(1);
  if (GameUI* ui = GameUI::Instance()) ui->Close();
  Clear();
}

void GameController::Retry() {
  isRetry = true;
  // Loads the same level again from the start. PrepareLevel has already reset the outcome flag, so
  // the new attempt can be won or lost afresh.
  SetUp(currentLevel, currentMode, false, false, false);
  currentEarnedCoin = 0;
  ShowInterstitialAd();
}

// Same as Retry, but without asking for an ad.
void GameController::RetryFail() {
  isRetry = true;
  SetUp(currentLevel, currentMode, false, false, false);
  currentEarnedCoin = 0;
}

void GameController::QuickContinue() {
  SetUp(currentLevel, currentMode, false, false, false);
  currentEarnedCoin = 0;
}

// The checks run from most to least final: end of a side mode, end of all levels, rating prompt,
// then an ordinary load. Each of the first three returns, so at most one of them acts.
void GameController::NextLevel() {
  MyDebug::Log("NEXT LEVEL");
  currentEarnedCoin = 0;
  LevelManager* lm = levelManager.Get();
  int total = lm ? lm->GetTotalLevel(static_cast<int32_t>(currentMode)) : 0;
  // A side mode's last open level is won: the next is locked or there is none, so the mode is
  // done for now, rather than chaining past its band.
  if (currentMode != GameMode::Mode0) {
    Controller* c = Controller::Instance();
    // The panel stays null while the mode has open levels left, and the code goes on to the checks
    // below. It does so too when there is no Controller or no panel.
    FinishChallengePanel* panel =
        c && currentLevel >= c->GetMaxLevel(currentMode) ? FinishChallengePanel::Instance() : nullptr;
    if (panel) {
      panel->SetUp(currentMode);
      return;
    }
  }
  // With 100 levels, winning level 100 stops here, as there is no level 101 to load. A missing
  // level manager gives a total of 0 and ends here as well.
  if (currentLevel >= total) {
    if (FinishEndlessPanel* panel = FinishEndlessPanel::Instance())
      panel->SetUp(LocalizedText("/Common/AvailableNextUpdateText", "New levels are on their way. Stay tuned!"));
    Close();
    return;
  }
  // The prompt appears only after the one main level stored in LevelShowRate, and only while Rate
  // is still 0. DoShowRate loads the next level itself, hence the return.
  if (currentMode == GameMode::Mode0 && currentLevel == Pref::Get(PrefKeys::LevelShowRate) &&
      Pref::Get(PrefKeys::Rate) == 0) {
    StartCoroutine(DoShowRate());
    return;
  }
  Home* home = Home::Instance();
  const bool homeRandom = home && home->isRandom;
  // Random play needs all three: the main mode, the home screen's flag and the stored setting.
  // Otherwise the levels go up by one.
  if (currentMode == GameMode::Mode0 && homeRandom && Pref::Get(PrefKeys::RandomLevel) == 1) {
    SetUp(RandomLevelIndex(), currentMode, false, false, true);
  } else {
    SetUp(currentLevel + 1, currentMode, false, false, false);
  }
}

// Returns the number of the side mode that a main level opens, or 0 for none. Row 0 stands for
// mode 1, so the result can be cast straight to GameMode and never clashes with 0.
int32_t GameController::ChallengeOpenedBy(int32_t level, GameMode mode) {
  if (mode != GameMode::Mode0) return 0;
  bool isFirst = false;
  const int row = Controller::IsAtUnlockLevel(level, isFirst);
  if (row == -1) return 0;
  const auto challenge = static_cast<GameMode>(row + 1);
  // Only a mode with a level to play now is worth the offer.
  Controller* c = Controller::Instance();
  // If the highest open level is 10 and the player has already unlocked 11, nothing is left to
  // play and no offer is made.
  if (!c || c->GetMaxLevel(challenge) < PrefInfo::GetTotalUnlockedLevel(challenge)) return 0;
  return row + 1;
}

int32_t GameController::RandomLevelIndex() {
  LevelManager* lm = levelManager.Get();
  int total = lm ? lm->GetTotalLevel(0) : 0;
  // With 100 levels and a randomIndex of 20, n is 79 and the list holds 20 to 98.
  int n = total - randomIndex - 1;
  if (n <= 0) {
    MyDebug::LogError("RandomIndex no valid!!! CHECK AGAIN");
    return 1;
  }
  // A fresh shuffle is made only when the list has run out, so no level repeats until all of them
  // have been drawn.
  if (randomArray.empty() || randomListLevel.empty()) {
    randomArray.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) randomArray[static_cast<size_t>(i)] = randomIndex + i;
    MixArray::Shuffle(randomArray);
    randomListLevel = randomArray;
  }
  int32_t next = randomListLevel.front();
  // The drawn level is removed, which is what makes the list run out in the end.
  randomListLevel.erase(randomListLevel.begin());
  return next;
}

void GameController::TraceOutcome(const char* result) const {
  engine::Trace::Emit("level_outcome", {{"mode", ToString(currentMode)}, {"level", currentLevel}, {"result", result}});
}

void GameController::FinishLevel() {
  // The flag is shared with GameOver, so a win after a loss, or a second win, has no effect until
  // PrepareLevel clears it.
  if (isLevelDone) return;
  isLevelDone = true;
  TraceOutcome("win");
  MyDebug::Log("FINISH LEVEL " + std::to_string(currentLevel));
  // Holds the record as it was before this win; the coins below depend on comparing the old stars
  // with the new.
  const PrefInfo::LevelRecord was =
      PrefInfo::RecordWin(currentLevel, currentMode, currentStar, &Controller::IQIncrement);
  if (was.firstFinish) {
    // A first win pays 10 coins per star, so 3 stars give 30.
    currentEarnedCoin = currentStar * 10;
    openedChallenge = ChallengeOpenedBy(currentLevel, currentMode);
  } else {
    // A replay pays only for stars gained: going from 1 to 3 gives 20. Without an improvement it
    // pays a flat 2.
    currentEarnedCoin = was.previousStars < currentStar ? (currentStar - was.previousStars) * 10 : 2;
  }
  StartCoroutine(DoShowWin());
  // This delay starts together with DoShowWin's wait, so the two fields decide whether the ad or
  // the result screen comes first.
  Invoke("ShowAdsInter", timeDelayShowInter);
}

void GameController::GameOver() {
  // Also keeps a level that has already been won from being turned into a loss and costing a
  // heart.
  if (isLevelDone) return;
  isLevelDone = true;
  TraceOutcome("lose");
  // A lost level costs a heart (once: the outcome is taken above).
  if (HeartManager* hearts = HeartManager::Instance()) hearts->UseHeart();
  StartCoroutine(DoShowLose());
  Invoke("ShowAdsInter", timeDelayShowInter);
}

void GameController::QuickSkip() {
  // Only an outcome can be skipped; a second call would skip the next level unplayed.
  if (!isLevelDone) return;
  // Has to come before NextLevel, which may change currentLevel.
  PrefInfo::RecordSkip(currentLevel, currentMode);
  currentEarnedCoin = 2;
  // Coins are added before NextLevel as well, because it sets currentEarnedCoin back to 0.
  if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(currentEarnedCoin);
  NextLevel();
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent("REWARDAD_SKIP_" + LevelText(currentLevel));
}

void GameController::ShowAdsInter() { ShowInterstitialAd(); }
void GameController::ActiveUI() {
  if (GameUI* ui = GameUI::Instance()) ui->Active();
}

engine::Routine GameController::DoShowWin() {
  // The level and coins shown below are read after this wait, not when the level was won.
  co_await engine::WaitForSeconds{timeWaitShowWin};
  if (EffectManager* effects = EffectManager::Instance()) effects->PlayFireWork();
  if (SoundManager* s = Sound()) s->PlaySFX(s->GetWinClip(), 0.75f, 1.0f);
  if (GameUI* ui = GameUI::Instance()) ui->ShowResult(currentLevel, currentEarnedCoin);
  // Leaves the win sound 1.2 seconds over the music before the music stops.
  co_await engine::WaitForSeconds{1.2f};
  if (SoundManager* s = Sound()) s->StopMusic();
}

engine::Routine GameController::DoShowLose() {
  // A loss uses the same wait as a win. GameOver does not set any coins, so the amount shown is
  // the 0 left by PrepareLevel.
  co_await engine::WaitForSeconds{timeWaitShowWin};
  if (SoundManager* s = Sound()) s->PlaySFX(s->GetLoseClip(), 0.6f, 1.0f);
  if (GameUI* ui = GameUI::Instance()) ui->ShowResultFail(currentLevel, currentEarnedCoin);
  co_await engine::WaitForSeconds{1.2f};
  if (SoundManager* s = Sound()) s->StopMusic();
}

engine::Routine GameController::DoShowRate() {
  if (GameReviewController* review = GameReviewController::Instance()) review->ShowReview();
  // Starts the next level right after asking for the review, without looking at its result.
  SetUp(currentLevel + 1, currentMode, false, false, false);
  // Nothing is awaited here, so this statement is what makes the function a coroutine that
  // StartCoroutine can take.
  co_return;
}

}  // namespace game
