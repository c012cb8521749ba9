// One firework of the interface: sparks cloned from a template fly out from a random point of the
// object's rectangle and fade, a few bursts in a row. It draws on the canvas, so it shows over the
// panels it celebrates, and runs on real time, so a paused game does not hold it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <vector>

namespace game {

class FireworkBurst : public engine::Component {
  FILCH_COMPONENT(FireworkBurst, engine::Component)
 public:
  engine::Handle<engine::GameObject> sparkTemplate;  // an image, usually an inactive sibling
  int32_t count = 14;      // sparks per burst
  int32_t bursts = 3;      // bursts per play
  float interval = 0.45f;  // real seconds between bursts
  float radius = 240;      // canvas units a spark flies
  float lifetime = 0.9f;   // real seconds a spark lives
  float sparkSize = 1;     // scale of a spark as it leaves
  std::vector<engine::Color> colors;  // one per burst, in turn; none keeps the template's

  void Play();
  // How many sparks the pool holds: they are made once and reused.
  size_t poolSize() const { return sparks_.size(); }

 private:
  engine::Routine DoPlay();
  void Burst(size_t first, engine::Color color);
  engine::GameObject* Spark(size_t i);
  std::vector<engine::Handle<engine::GameObject>> sparks_;
};

}  // namespace game
