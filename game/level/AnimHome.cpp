/*
 * Alternates a looping "idle" with one "home" gesture, queueing the next as soon as the current
 * one is seen. isHome is true while "home" is awaited, which keeps Update from queueing again
 * every frame.
 */
#include "game/level/AnimHome.h"

#include "engine/core/Random.h"

namespace game {

void AnimHome::Reflect(engine::TypeBuilder<AnimHome>& t) {
  t.Field("anim", &AnimHome::anim).Field("isHome", &AnimHome::isHome);
}
FILCH_REGISTER(AnimHome)

void AnimHome::Update() {
  engine::SkeletonAnimation* a = anim.Get();
  if (!a || !a->valid()) return;
  const std::string current = a->CurrentAnimationName(0);
  if (current == "home" && isHome) {
    isHome = false;
    a->AddAnimation(0, "idle", true, 0);
  } else if (current == "idle" && !isHome) {
    isHome = true;
    const int gap = engine::Random::Global().Range(kMinGap, kMaxGapExclusive);
    a->AddAnimation(0, "home", false, static_cast<float>(gap));
  }
}

}  // namespace game
