// Keeps a scene object on a bone of a skeleton, optionally turned so that its up direction runs
// from a second bone through it (a lamp held in a hand, a rope end on a wrist).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace game {

class FollowBone : public engine::Component {
  FILCH_COMPONENT(FollowBone, engine::Component)
 public:
  engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
  std::string boneName;
  std::string boneName2;
  int32_t bone = -1;  // found when first enabled

  void Start() override;
  void Update() override;
};

}  // namespace game
