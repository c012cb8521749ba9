// A level's root component: the level's contract with the shell. It is set up, shown, hidden,
// asked for a hint, and reports its outcome to the level play controller.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Value.h"

#include <string>

namespace game {

enum class HintType : int32_t { Text = 0, Image = 1, NoHint = 2, ScenePath = 3, Other = 4 };

// A point a hint path asks the player to pass; nothing in the game implements it yet.
class IHintCheckPoint {
 public:
  virtual ~IHintCheckPoint() = default;
  virtual bool IsPassed() = 0;
  virtual engine::Vec3 GetPos() = 0;
};

class LevelMap : public engine::Component {
  FILCH_COMPONENT(LevelMap, engine::Component)
 public:
  int32_t level = -1;
  engine::Handle<engine::GameObject> content;
  engine::Handle<engine::GameObject> tempMap;
  engine::Handle<engine::GameObject> cloneMap;
  engine::Handle<engine::GameObject> dynamicObj;
  engine::Handle<engine::GameObject> dynamicContent;
  engine::Handle<engine::GameObject> staticContent;
  engine::Handle<engine::GameObject> cloneDynamicObj;
  bool isAttached = false;
  engine::Handle<LevelMap> next;
  engine::Handle<engine::AudioSource> ambienceSource;  // the level's ambient sound player, optional
  std::string hintStr;
  std::string finishStr;
  bool isWater = false;
  // Level data, for the level checks only: a straight drag from the thief to the loot is this
  // level's lesson (a mode's first level), so it may win; in every other level it must not.
  bool straightDragLesson = false;
  bool canPlaySFX = true;
  bool isInit = false;
  bool isFinished = false;

  virtual void OnDrag(IHintCheckPoint*) {}
  virtual void ShowHint() {}
  virtual void Init();
  virtual void Check() {}
  virtual void Finish();
  virtual void SkipFinish();
  virtual void Lose();
  virtual void SetUp(int32_t lvl);
  virtual void Show();
  // Whether ShowHint would show the player something now: the HUD neither spends a hint nor
  // offers one for nothing. A map without hints of its own has none.
  virtual bool CanShowHint() const { return false; }

  void ResetPlaySFX() { canPlaySFX = true; }
  void Attach(engine::GameObject* unused);
  void MakeClone();
  void Deactive();
  void Active();
  void TurnOffTut();

 protected:
  // Takes the master playfield (root child 0) and its "Dynamic" child when not set.
  void TakeMaster(bool hideDynamic);
  // Ends the ambient sound, if the level has one.
  void StopAmbience();
  int32_t t_ = 0;
};

// The full level map: a hidden master playfield copied afresh at every set-up, a tutorial
// object, and four kinds of hint.
class BrainQuizLevelMap : public LevelMap {
  FILCH_COMPONENT(BrainQuizLevelMap, LevelMap)
 public:
  HintType hintType = HintType::Text;
  engine::AssetPath hintSprite;
  static engine::SceneEvent& OnShowHint();

  void Init() override;
  void SetUp(int32_t lvl) override;
  void Show() override;
  void Check() override;
  void Finish() override;
  void SkipFinish() override;
  void Lose() override;
  void ShowHint() override;
  bool CanShowHint() const override;

  void Clean();
  void OnClean() { cleaning_ = true; }
  void HideTut();
  engine::GameObject* tut() const { return tut_.Get(); }

 protected:
  engine::Routine DoLose();
  engine::Handle<engine::GameObject> tut_;
  bool cleaning_ = false;
};

// A level with its own finish and lose steps; set up, retried and skipped like the full map.
class ThiefPuzzle : public BrainQuizLevelMap {
  FILCH_COMPONENT(ThiefPuzzle, BrainQuizLevelMap)
 public:
  void Finish() override;
  void Lose() override;

 private:
  engine::Routine DoLoseWithClip();
};

}  // namespace game

FILCH_ENUM_NAMES(game::HintType, "Text", "Image", "NoHint", "ScenePath", "Other")
