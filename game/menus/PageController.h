// One page of the level selection: twelve level buttons, each in one of three looks (done,
// current, locked), and the page number they belong to.
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"

#include <vector>

namespace game {

class LevelBtn : public engine::Component {
  FILCH_COMPONENT(LevelBtn, engine::Component)
 public:
  engine::Handle<engine::Text> levelDoneTmp;
  engine::Handle<engine::Text> levelCurrentTmp;
  engine::Handle<engine::GameObject> currentObj;
  engine::Handle<engine::GameObject> doneObj;
  engine::Handle<engine::GameObject> lockObj;
  engine::Handle<engine::Button> btn;
  bool isLock = false;
  bool isBoss = false;  // every twelfth level closes a page
  int32_t level = 0;
  GameMode mode = GameMode::Mode0;

  void SetUp(int32_t level, GameMode mode);
  void OnClick();
};

class PageController : public engine::Component {
  FILCH_COMPONENT(PageController, engine::Component)
 public:
  std::vector<engine::Handle<LevelBtn>> listBtns;
  int32_t chap = 1;
  bool mirrored = false;  // the first level on the right, for right-to-left languages

  void SetUp(int32_t chapter);
  // Pops the buttons in from nothing.
  void Show();

 private:
  void PlaceButtons();
  std::vector<float> columnX_;  // each button's x as the prefab lays it out, left to right
};

}  // namespace game
