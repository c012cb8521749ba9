// The character's idle loop on the home screen: "idle" round and round, and every few seconds
// one "home" gesture.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

class AnimHome : public engine::Component {
  FILCH_COMPONENT(AnimHome, engine::Component)
 public:
  static constexpr int kMinGap = 4;  // whole seconds of idle before the gesture
  static constexpr int kMaxGapExclusive = 7;

  engine::Handle<engine::SkeletonAnimation> anim;
  bool isHome = true;

  void Update() override;
};

}  // namespace game
