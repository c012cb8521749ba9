// The end of a job that reads: what the thief brought home drops into his bag and his stretched
// arm (or hook) gives way to his own, so the win pose shows him whole with the loot put away.
// Levels call Stow from their win events; onStowed starts the win pose once the bag is shut.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include <string>
#include <vector>

namespace game {

class AnimControll;
class HandControll;

class StowLoot : public engine::Component {
  FILCH_COMPONENT(StowLoot, engine::Component)
 public:
  engine::Handle<AnimControll> ani;  // the thief's skeleton, where the bag is
  std::string bagBone = "bag";
  // Hand levels: the stretching arm, put away; its held loot (or, flying to it, the loot it
  // reached) is what goes in the bag.
  engine::Handle<HandControll> hand;
  // Rope levels: what the hook carries home hangs here.
  engine::Handle<engine::GameObject> holder;
  // The skeleton's slots the stretching arm stood in for, shown again.
  engine::Handle<engine::SkeletonRenderer> body;
  std::vector<std::string> showSlots;
  float seconds = 0.3f;   // game time from the hand to the bag
  float endScale = 0.3f;  // of the loot's own size, as it vanishes into the bag
  engine::SceneEvent onStowed;

  void Stow();
  bool stowed() const { return stowed_; }

 private:
  engine::Routine DoStow(std::vector<engine::Handle<engine::GameObject>> loot);

  bool started_ = false;
  bool stowed_ = false;
};

}  // namespace game
