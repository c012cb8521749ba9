/*
 * Local bone poses are combined parent by parent into world transforms, and slot attachment names
 * are resolved through the skin. Changing a pose or rootTransform leaves the world transforms
 * stale until UpdateWorldTransform runs.
 */
#include "engine/skeleton/Skeleton.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Sized first, because SetToSetupPose fills only as many slots as the vector already holds.
  world_.resize(data_->bones.size());
  slotAttachments_.resize(data_->slots.size());
  defaultSkin_ = data_->FindSkin("default");
  skin_ = defaultSkin_;
  SetToSetupPose();
  UpdateWorldTransform();
}

std::vector<BonePose> Skeleton::SetupPose() const {
  std::vector<BonePose> setup(data_->bones.size());
  for (size_t i = 0; i < setup.size(); ++i) {
    const BoneData& b = data_->bones[i];
    setup[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  return setup;
}

void Skeleton::SetToSetupPose() {
  pose_ = SetupPose();
  for (size_t i = 0; i < slotAttachments_.size(); ++i) slotAttachments_[i] = data_->slots[i].attachment;
}

void Skeleton::UpdateWorldTransform() {
  const float unit = 1.0f / data_->pixelsPerUnit;
  // Scales art pixels to world units once, at the root; children inherit it. At 100 pixels per
  // unit, a root bone at x 50 lands at 0.5.
  const Affine2 origin = rootTransform * Affine2::Trs({}, 0, {unit, unit});
  for (size_t i = 0; i < pose_.size(); ++i) {
    const BonePose& p = pose_[i];
    const int parent = data_->bones[i].parent;
    const Affine2 local = Affine2::Trs({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
    // Parents come before children in the data, so the parent's frame is already current.
    world_[i] = (parent < 0 ? origin : world_[static_cast<size_t>(parent)]) * local;
  }
}

Vec2 Skeleton::BoneTipWorldPosition(int bone) const {
  return BoneWorld(bone).Apply({data_->bones[static_cast<size_t>(bone)].length, 0});
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkinData* skin = data_->FindSkin(name);
  if (!skin) {
    // A skeleton without skins still has the implicit default: nothing to look up.
    if (name != "default") return false;
  }
  // May be null here for "default"; SlotAttachment checks for that. Slots keep their attachment
  // names, so they resolve in the new skin straight away.
  skin_ = skin;
  skinName_ = std::string(name);
  return true;
}

const AttachmentData* Skeleton::SlotAttachment(int slot) const {
  const std::string& name = slotAttachments_[static_cast<size_t>(slot)];
  if (name.empty()) return nullptr;
  if (skin_) {
    if (const AttachmentData* a = skin_->Find(slot, name)) return a;
  }
  // Skipped when the default skin is the current one, as it was just searched.
  if (defaultSkin_ && defaultSkin_ != skin_) return defaultSkin_->Find(slot, name);
  return nullptr;
}

}  // namespace engine
