#include "game/level/FollowBone.h"

#include <cmath>

namespace game {

void FollowBone::Reflect(engine::TypeBuilder<FollowBone>& t) {
  t.Field("skeletonAnimation", &FollowBone::skeletonAnimation)
      .Field("boneName", &FollowBone::boneName)
      .Field("boneName2", &FollowBone::boneName2);
}
FILCH_REGISTER(FollowBone)

void FollowBone::Start() {
  if (engine::SkeletonAnimation* s = skeletonAnimation.Get()) bone = s->FindBone(boneName);
}

void FollowBone::Update() {
  engine::SkeletonAnimation* s = skeletonAnimation.Get();
  if (!s || !s->valid()) return;
  engine::Transform& t = transform();
  // The plane's depth stays this object's own: only x and y follow the bone.
  const engine::Vec3 p = s->BonePositionAt(bone);
  t.SetPosition({p.x, p.y, t.position().z});
  if (boneName2.empty()) return;
  const engine::Vec3 up = t.position() - s->GetBonePosition(boneName2);
  if (up.x * up.x + up.y * up.y < 1e-12f) return;  // no direction to face
  t.SetRotation(std::atan2(-up.x, up.y) * engine::kRad2Deg);
}

}  // namespace game
