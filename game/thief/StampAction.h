// An erase-to-reveal area: watches the erasable sprite the finger wipes, scratches (a sound and a
// puff of dust at the finger, no more often than timeDelaySfx) while the wiping clears texels,
// and invokes `action` once when fewer than percentToWin of the counted texels are left.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Value.h"
#include "engine/render/ErasableSprite.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class StampAction : public engine::Component {
  FILCH_COMPONENT(StampAction, engine::Component)
 public:
  bool isActive = false;  // the goal has been reached
  engine::AssetPath stampClip;
  engine::Handle<engine::ErasableSprite> stampObj;  // its own object's when not set
  float percentToWin = 0.05f;
  float originalAlphacount = 0;
  float prevCount = 0;
  bool isFixSound = false;  // count from the picture as it stands at start, not as it was loaded
  float timerSfx = 0;       // game time before which no scratch sounds again
  float timeDelaySfx = 0.5f;
  engine::Handle<engine::ParticleSystem> par;
  engine::SceneEvent action;

  void Start() override;
  void Update() override;
};

}  // namespace game
