/*
 * Carries a level from its win or loss signal to the map's Finish or Lose. A signal starts the
 * camera close-up at once, plus a coroutine that waits, claims isFinish, hides the hints, invokes
 * the level's action, waits again and then tells the selected map. Both coroutines share isFinish,
 * so the first to get past its opening wait decides the outcome and the other ends there. A skip
 * puts the hand away and then takes the win path.
 */
#include "game/level/WinLoseController.h"

#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"
#include "game/level/CameraControl.h"
#include "game/level/GameController.h"
#include "game/level/Hints.h"
#include "game/thief/HandControll.h"

namespace game {

void WinLoseController::Reflect(engine::TypeBuilder<WinLoseController>& t) {
  t.Field("ZoomCamScale", &WinLoseController::ZoomCamScale)
      .Field("delayWin", &WinLoseController::delayWin)
      .Field("delayLose", &WinLoseController::delayLose)
      .Field("delayActionwin", &WinLoseController::delayActionwin)
      .Field("preWinACtion", &WinLoseController::preWinACtion)
      .Field("winAction", &WinLoseController::winAction)
      .Field("LoseAction", &WinLoseController::LoseAction)
      .Field("winIMG", &WinLoseController::winIMG)
      .Field("loseIMG", &WinLoseController::loseIMG)
      .Field("isFinish", &WinLoseController::isFinish)
      .Field("loseReason", &WinLoseController::loseReason)
      .Method("OnWin", &WinLoseController::OnWin)
      .Method("OnLose", &WinLoseController::OnLose)
      .Method("onSkip", &WinLoseController::onSkip)
      .Method("setZoomScale", &WinLoseController::setZoomScale)
      .Method("setWinImg", &WinLoseController::setWinImg)
      .Method("setLoseImg", &WinLoseController::setLoseImg)
      .Method("SetLoseReason", &WinLoseController::SetLoseReason);
}
FILCH_REGISTER(WinLoseController)

void WinLoseController::OnWin() {
  preWinACtion.Invoke();
  if (EndCam* cam = EndCam::instance()) cam->ZoomIn(gameObject(), ZoomCamScale, winIMG);
  StartCoroutine(DoWin());
}

void WinLoseController::OnLose() {
  if (EndCam* cam = EndCam::instance()) cam->ZoomIn2(gameObject(), ZoomCamScale, loseIMG);
  StartCoroutine(DoLose());
}

void WinLoseController::SetLoseReason(const std::string& key) {
  // A second danger met while the first one's loss plays out is not what caught him.
  if (loseReason.empty() && !isFinish) loseReason = key;
}

void WinLoseController::HideHints() {
  if (Hints* h = engine::Engine::Current().FindObjectOfType<Hints>()) h->gameObject()->SetActive(false);
}

// The outcome is claimed after the wait, not at the signal: with delayActionwin at 1, a loss
// signalled 0.2 s after the win reaches its own check at 0.7 s and takes the level.
engine::Routine WinLoseController::DoWin() {
  co_await engine::WaitForSeconds{delayActionwin};
  if (isFinish) co_return;
  isFinish = true;
  HideHints();
  winAction.Invoke();
  co_await engine::WaitForSeconds{delayWin};
  // The map is fetched only now, after the delay; with no manager or no selected map the step is
  // skipped and the sound loop is still reset.
  if (LevelManager* lm = LevelManager::Instance())
    if (LevelMap* map = lm->selectedLevelMap.Get()) map->Finish();
  if (SoundManager* s = Sound()) s->ResetLoop();
}

engine::Routine WinLoseController::DoLose() {
  // isFinish normally stays false during this half second, so a SetLoseReason that comes just
  // after OnLose can still record its key.
  co_await engine::WaitForSeconds{0.5f};
  if (isFinish) co_return;
  isFinish = true;
  HideHints();
  LoseAction.Invoke();
  co_await engine::WaitForSeconds{delayLose};
  if (LevelManager* lm = LevelManager::Instance())
    if (LevelMap* map = lm->selectedLevelMap.Get()) map->Lose();
  if (SoundManager* s = Sound()) s->ResetLoop();
}

void WinLoseController::onSkip() {
  if (HandControll* h = engine::Engine::Current().FindObjectOfType<HandControll>()) {
    h->hideHand();
    h->StopHand();
  }
  OnWin();
}

}  // namespace game
