// Plays a one-shot effect on a randomly chosen skeleton of a set at random intervals (sparkles
// on the loot, a blink of a far window), each at a random size and facing.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>
#include <vector>

namespace game {

class RandomSpineEffect : public engine::Component {
  FILCH_COMPONENT(RandomSpineEffect, engine::Component)
 public:
  static constexpr float kMinScale = 0.31f;
  static constexpr float kMaxScale = 0.75f;

  bool isPlay = true;
  float delaytime = 0;
  float minRandomTime = 0;
  float maxRandomTime = 0;
  std::vector<engine::Handle<engine::SkeletonAnimation>> effects;
  std::string activeAnimName;

  // No further effects; one already playing finishes.
  void StopPlay() { isPlay = false; }
  // Starts the effect on one idle member of the set; none when every one is busy.
  void PlayOne();

  void Start() override;
  void Update() override;

 private:
  bool Busy(engine::SkeletonAnimation* effect);
  void DrawDelay();
};

}  // namespace game
