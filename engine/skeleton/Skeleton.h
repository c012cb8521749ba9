// One posed instance of skeleton data: the bones' local poses and world transforms, the slots'
// attachments and the current skin. Animations pose it through AnimationState.
#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A bone's local pose relative to its parent, in art pixels and degrees.
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  // Local poses, one per bone in data order; animations write them.
  std::vector<BonePose>& pose() { return pose_; }
  const std::vector<BonePose>& pose() const { return pose_; }
  std::vector<BonePose> SetupPose() const;
  // Bones back to the setup pose and slots back to their setup attachments.
  void SetToSetupPose();

  // Where the skeleton's origin sits in the world (the scene object's transform).
  Affine2 rootTransform;
  // Tints every slot.
  Color color = Color::White();

  // Recomputes every bone's world transform from the local poses and rootTransform.
  void UpdateWorldTransform();
  // World transform of a bone's frame (its origin is the bone's position). Valid after
  // UpdateWorldTransform.
  const Affine2& BoneWorld(int bone) const { return world_[static_cast<size_t>(bone)]; }
  Vec2 BoneWorldPosition(int bone) const { return {BoneWorld(bone).tx, BoneWorld(bone).ty}; }
  // The world point at the far end of the bone (its length along its x axis).
  Vec2 BoneTipWorldPosition(int bone) const;
  int FindBone(std::string_view name) const { return data_->FindBone(name); }

  // Switches the skin; attachments are looked up in it first, then in "default". False (and no
  // change) for an unknown name.
  bool SetSkin(std::string_view name);
  const std::string& skinName() const { return skinName_; }
  // What a slot shows now, or null.
  const AttachmentData* SlotAttachment(int slot) const;
  // Shows another attachment of the slot by name (empty hides it).
  void SetSlotAttachment(int slot, std::string name) { slotAttachments_[static_cast<size_t>(slot)] = std::move(name); }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> pose_;
  std::vector<Affine2> world_;
  std::vector<std::string> slotAttachments_;
  const SkinData* skin_ = nullptr;
  const SkinData* defaultSkin_ = nullptr;
  std::string skinName_ = "default";
};

}  // namespace engine
