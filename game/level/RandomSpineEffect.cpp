#include "game/level/RandomSpineEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace game {

void RandomSpineEffect::Reflect(engine::TypeBuilder<RandomSpineEffect>& t) {
  t.Field("isPlay", &RandomSpineEffect::isPlay)
      .Field("delaytime", &RandomSpineEffect::delaytime)
      .Field("minRandomTime", &RandomSpineEffect::minRandomTime)
      .Field("maxRandomTime", &RandomSpineEffect::maxRandomTime)
      .Field("effects", &RandomSpineEffect::effects)
      .Field("activeAnimName", &RandomSpineEffect::activeAnimName)
      .Method("StopPlay", &RandomSpineEffect::StopPlay)
      .Method("PlayOne", &RandomSpineEffect::PlayOne);
}
FILCH_REGISTER(RandomSpineEffect)

void RandomSpineEffect::DrawDelay() {
  delaytime = engine::Random::Global().Range(minRandomTime, maxRandomTime);
}

void RandomSpineEffect::Start() { DrawDelay(); }

void RandomSpineEffect::Update() {
  if (!isPlay) return;
  delaytime -= engine::Time::deltaTime();
  if (delaytime < 0) {
    PlayOne();
    DrawDelay();
  }
}

bool RandomSpineEffect::Busy(engine::SkeletonAnimation* effect) {
  // A member that is gone or has no skeleton can never take the effect.
  return !effect || !effect->valid() || effect->CurrentAnimationName(0) == activeAnimName;
}

void RandomSpineEffect::PlayOne() {
  std::vector<engine::SkeletonAnimation*> members;
  bool anyFree = false;
  for (const auto& h : effects) {
    members.push_back(h.Get());
    anyFree = anyFree || !Busy(h.Get());
  }
  if (!anyFree) return;
  engine::Random& rng = engine::Random::Global();
  // Redrawing until an idle one comes up picks uniformly among the idle ones.
  engine::SkeletonAnimation* chosen = nullptr;
  while (!chosen) {
    engine::SkeletonAnimation* drawn = members[static_cast<size_t>(rng.Range(0, static_cast<int>(members.size())))];
    if (!Busy(drawn)) chosen = drawn;
  }
  const float s = rng.Range(kMinScale, kMaxScale);
  engine::Vec3 scale{s, s, s};
  if (rng.Range(0, 2) == 1) scale.x = -s;  // mirrored half the time
  chosen->transform().localScale = scale;
  chosen->SetAnimation(0, activeAnimName, false);
  chosen->AddEmptyAnimation(0, 0, 0);  // back to the setup pose when it ends
}

}  // namespace game
