// The thief of a rope level: builds the rope on his skeleton's arm bone, feeds it the finger and plays
// his moods.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <cstdint>
#include <string>

namespace game {

class AnimControll;
class RopeController;

class ThiefControll : public engine::Component {
  FILCH_COMPONENT(ThiefControll, engine::Component)
 public:
  engine::Handle<RopeController> rope;
  engine::Handle<engine::SkeletonAnimation> main;
  engine::Handle<AnimControll> anim_main;
  std::string armBoneName;   // where the rope starts
  std::string handBoneName;  // where the head rests before the first cast
  int32_t armBone = -1;
  int32_t handBone = -1;
  std::string idle = "idle";
  std::string stealing = "stealing";
  std::string steal_lose = "steal_lose";
  std::string win = "win";
  std::string lose = "lose";
  std::string fly = "fly";
  engine::Handle<engine::GameObject> targetBubble;
  bool CustomHand = false;
  engine::Vec3 customHandPos;
  engine::SceneEvent loseAction;
  engine::SceneEvent startAction;
  int32_t objs = 0;  // MultiObject targets the rope must bring home
  bool isTouch = false;

  void Start() override;
  void Update() override;

  // World position of the arm bone; the zero vector when the skeleton cannot say.
  engine::Vec3 GetBornArmPos();
  void ChangeToStealMode();
  void ChangeToStealLose();
  void ChangeToFlyMode();
  void ChangeToWin();
  void ChangeToLose();
  void DoStarAction() { startAction.Invoke(); }
  void DoLose() { loseAction.Invoke(); }
  void HideAll();
  void SetUp();

 private:
  engine::Routine SetUpBone();
  void Play(const std::string& name);
  bool started_ = false;
};

}  // namespace game
