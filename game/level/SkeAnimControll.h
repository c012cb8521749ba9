// A two-state timer on a skeleton: a looping animation for `delaytime` seconds, then a one-shot
// for `delay2`, and round again, with a warning shortly before each switch to the one-shot
// (a guard who looks around, a trap that fires).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace game {

class RandomSpineEffect;

class SkeAnimControll : public engine::Component {
  FILCH_COMPONENT(SkeAnimControll, engine::Component)
 public:
  // How long before the switch the warning comes.
  static constexpr float kWarningLead = 1.1f;

  engine::Handle<engine::SkeletonAnimation> anim;
  float delaytime = 1;
  float delay2 = 1;
  std::string startAni;
  std::string endAni;
  float orginalDelay = 0;
  float orginal2 = 0;
  engine::SceneEvent startAnim;
  engine::SceneEvent endAnim;
  engine::SceneEvent warning;
  bool iswarned = false;
  engine::Handle<RandomSpineEffect> sk;  // kept for the scene data; not used

  void Start() override;
  void Update() override;
};

}  // namespace game
