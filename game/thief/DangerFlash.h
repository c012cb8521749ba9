// Makes the danger that caught the thief read at once: its pictures blink in the alarm colour
// for a moment. Levels call Flash from a danger's own lose events.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include <cstdint>
#include <vector>

namespace game {

class DangerFlash : public engine::Component {
  FILCH_COMPONENT(DangerFlash, engine::Component)
 public:
  int32_t blinks = 4;
  float period = 0.12f;  // game seconds of one lit or unlit half
  engine::Color color{1, 122 / 255.0f, 106 / 255.0f, 1};  // alarm-light

  // Blinks every sprite and skeleton of this object and its children; a second call while one
  // runs does nothing.
  void Flash();
  bool flashing() const { return flashing_; }

 private:
  engine::Routine Blink();
  void Light(bool on);

  struct Tinted {
    engine::Handle<engine::SpriteRenderer> sprite;
    engine::Handle<engine::SkeletonRenderer> skeleton;
    engine::Color own;
  };
  std::vector<Tinted> tinted_;
  bool flashing_ = false;
};

}  // namespace game
