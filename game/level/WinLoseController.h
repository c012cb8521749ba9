// The win/lose sequencer inside a level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"

#include <string>

namespace game {

// Turns the gameplay's win and loss signals into the close-up, the level's own actions and,
// after set delays, the map's Finish or Lose. Only the first outcome is carried through.
class WinLoseController : public engine::Component {
  FILCH_COMPONENT(WinLoseController, engine::Component)
 public:
  float ZoomCamScale = 1;
  float delayWin = 0;
  float delayLose = 0;
  float delayActionwin = 0;
  engine::SceneEvent preWinACtion;
  engine::SceneEvent winAction;
  engine::SceneEvent LoseAction;
  engine::AssetPath winIMG;
  engine::AssetPath loseIMG;
  bool isFinish = false;
  // Why the level was lost, as a vocabulary key, for the lose panel; the first reason stands.
  std::string loseReason;

  void OnWin();
  void OnLose();
  void onSkip();
  void setZoomScale(float s) { ZoomCamScale = s; }
  void setWinImg(engine::AssetPath sprite) { winIMG = std::move(sprite); }
  void setLoseImg(engine::AssetPath sprite) { loseIMG = std::move(sprite); }
  void SetLoseReason(const std::string& key);

 private:
  engine::Routine DoWin();
  engine::Routine DoLose();
  void HideHints();
};

}  // namespace game
