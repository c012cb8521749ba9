// Relays the start and end events of an animation clip to scene events, until told the
// sequence is finished.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"

namespace game {

class AnimatorAction : public engine::Component {
  FILCH_COMPONENT(AnimatorAction, engine::Component)
 public:
  bool finsih = false;
  engine::SceneEvent startAction;
  engine::SceneEvent endAction;

  void StartAnim() {
    if (!finsih) startAction.Invoke();
  }
  void EndAnim() {
    if (!finsih) endAction.Invoke();
  }
  void Setfinish(bool value) { finsih = value; }
};

}  // namespace game
