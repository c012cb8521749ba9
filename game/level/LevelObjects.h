// Pieces inside a level: the win/lose sequencer and the dotted hint paths.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"

#include <vector>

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

  void OnWin();
  void OnLose();
  void onSkip();
  void setZoomScale(float s) { ZoomCamScale = s; }
  void setWinImg(engine::AssetPath sprite) { winIMG = std::move(sprite); }
  void setLoseImg(engine::AssetPath sprite) { loseIMG = std::move(sprite); }

 private:
  engine::Routine DoWin();
  engine::Routine DoLose();
  void HideHints();
};

class HintSetUp;

// The hint paths of a level, revealed one per press of the hint button.
class Hints : public engine::Component {
  FILCH_COMPONENT(Hints, engine::Component)
 public:
  std::vector<engine::Handle<HintSetUp>> hints;
  int32_t hintCount = 0;

  void Start() override;
  void ShowHints();
};

// One dotted hint path through its corner points.
class HintSetUp : public engine::Component {
  FILCH_COMPONENT(HintSetUp, engine::Component)
 public:
  std::vector<engine::Handle<engine::GameObject>> point;
  engine::Handle<engine::Component> line;  // the line renderer that draws the dots

  void Start() override;
  void ShowHint();
  // A dot every 0.4 units along the corners, carried across them, plus one past the end.
  static std::vector<engine::Vec3> DotPositions(const std::vector<engine::Vec3>& corners, float spacing = 0.4f);

 private:
  std::vector<engine::Vec3> dots_;
};

}  // namespace game
