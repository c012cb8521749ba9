// A skeleton file: read, posed, and every animation it has played through once with its events.
#include "fuzz/FuzzSupport.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  fuzz::WriteScratch("skeletons/fuzz.json", data, size);
  // Each input is written to the same path, so without this the cache could answer with the
  // skeleton of an earlier input.
  engine::SkeletonDataCache::Clear();
  std::shared_ptr<const engine::SkeletonData> skeletonData =
      engine::SkeletonDataCache::Load(fuzz::Scratch(), "skeletons/fuzz.json");
  if (!skeletonData) return 0;
  engine::Skeleton skeleton(skeletonData);
  engine::AnimationState state(skeletonData);
  state.listener = [](const engine::AnimationStateEvent& e) { (void)e.animation.size(); };
  skeleton.UpdateWorldTransform();
  for (const engine::AnimationData& animation : skeletonData->animations) {
    state.SetAnimation(0, animation.name, false);
    // Four steps of 0.4 carry each animation to 1.6. World transforms come last in a step because
    // they are worked out from the pose Apply has just set.
    for (int step = 0; step < 4; ++step) {
      state.Update(0.4f);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
    }
  }
  return 0;
}
