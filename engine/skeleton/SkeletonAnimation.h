// A skeletal animation on a scene object: reads its skeleton file, poses it from an
// AnimationState, and answers bone positions in world space.
//
// The state advances once per frame by the frame's game time (times timeScale): in Update, or
// earlier in the frame if another component asks for a bone, a name or a change first. So what
// other components read during their own Update is always this frame's pose, whatever the order
// of the components. Nothing advances while the object is inactive.
//
// A missing or broken skeleton file is logged once and the component does nothing. An unknown
// animation, bone or skin name is logged once per skeleton file and ignored; an unknown bone
// answers the object's own position.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Runs a scene event whenever the animation keys the named event.
struct SkeletonEventBinding {
  std::string name;
  SceneEvent action;
  static void ReflectRecord(RecordBuilder<SkeletonEventBinding>& b) {
    b.Field("name", &SkeletonEventBinding::name).Field("action", &SkeletonEventBinding::action);
  }
};

class SkeletonAnimation : public Component {
  FILCH_COMPONENT(SkeletonAnimation, Component)
 public:
  AssetPath skeletonData;
  std::string initialSkin = "default";
  std::string animationName;  // played on track 0 when the skeleton is built; empty for none
  bool loop = true;
  float timeScale = 1;
  std::vector<SkeletonEventBinding> events;
  // The event last keyed, for scene events that want to know which one ran.
  std::string lastEventName;

  // (Re)builds the skeleton from skeletonData: setup pose, initialSkin, animationName. Called when
  // first created; call again after changing those fields.
  void Initialize();
  bool valid() const { return skeleton_ != nullptr; }

  bool SetAnimation(int32_t track, const std::string& name, bool loopIt);
  bool AddAnimation(int32_t track, const std::string& name, bool loopIt, float delay);
  void SetEmptyAnimation(int32_t track, float mixDuration);
  void AddEmptyAnimation(int32_t track, float mixDuration, float delay);
  void ClearTracks();
  // The name of the entry playing on the track ("" for none, kEmptyAnimationName for an empty one).
  std::string CurrentAnimationName(int32_t track);
  bool HasAnimation(const std::string& name) const;

  void SetSkin(const std::string& name);
  std::string SkinName() const;

  // World position of the bone; an unknown name (logged once) answers the object's position.
  Vec3 GetBonePosition(const std::string& name);
  // The bone's index, or -1 (logged once).
  int FindBone(const std::string& name);
  Vec3 BonePositionAt(int bone);

  // Brings the pose up to this frame (advancing at most once per frame) and world transforms up
  // to the object's transform.
  void EnsurePose();

  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState* state() { return state_.get(); }
  int AddEventListener(std::function<void(const AnimationStateEvent&)> fn);
  void RemoveEventListener(int id);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Advance();
  void OnStateEvent(const AnimationStateEvent& ev);
  void WarnUnknown(const char* what, const std::string& name);

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  // The state replaced by the last Initialize, kept alive in case that call came from one of its
  // own events.
  std::unique_ptr<AnimationState> retiredState_;
  int64_t advancedFrame_ = -2;
  bool poseDirty_ = true;
  std::vector<std::pair<int, std::function<void(const AnimationStateEvent&)>>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
