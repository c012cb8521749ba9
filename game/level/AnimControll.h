// The thin facade through which the thief, the hand and level events start named animations on
// a skeleton's first track, look at what it plays and find its bones.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace game {

class AnimControll : public engine::Component {
  FILCH_COMPONENT(AnimControll, engine::Component)
 public:
  // Normally the skeleton of the same object; taken from there (or a child) when left empty.
  engine::Handle<engine::SkeletonAnimation> ani;

  static constexpr float kAddDelay = 0.4f;
  static constexpr float kSetDelay = 0.3f;

  // Each of these leaves an animation that is already current alone, so it is never restarted.
  void SetAnimation(std::string name);
  void SetAnimationNoLoop(std::string name);
  void SetAnimationNoLoopNoMix(std::string name);
  void AddAnimation(std::string name);
  // After kAddDelay of game time, queues `name` looping (without looking again).
  void AddAnimationWithDelay(std::string name);
  // After kSetDelay, plays `name` once unless it is current by then.
  void SetAnimationNoLoopDelay(std::string name);
  bool checkAni(std::string name);
  // World position of a bone; the skeleton's own position for an unknown bone.
  engine::Vec3 GetBonePos(std::string name);
  void setLayer(int32_t layer);

  void Awake() override;

 private:
  engine::SkeletonAnimation* Skeleton();
  engine::Routine DelayAdd(std::string name);
  engine::Routine DelaySetAnim(std::string name);
};

}  // namespace game
