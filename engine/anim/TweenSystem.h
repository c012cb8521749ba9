// The tweens of the animation module: slots with generations so stale handles miss, advanced once
// per frame after the animators.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;

struct TweenState {
  enum class Kind { Move, MoveLocal, Scale, Float };
  Kind kind = Kind::Float;
  Handle<GameObject> target;
  bool bound = false;  // has a target or owner, and ends with it
  Vec3 from, to;
  float fromValue = 0, toValue = 0;
  std::function<void(float)> set;
  std::function<void()> onComplete;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;
  Ease ease = Ease::Linear;
  bool realTime = false;
  bool started = false;
  bool live = true;
  bool armed = true;  // false for a tween made during the tick: it starts next frame
};

class TweenSystem {
 public:
  Tween Add(TweenState state);
  TweenState* Find(const Tween& handle);
  void Tick(float dt, float realDt);
  void Kill(TweenState& state, bool complete);
  int KillAll(ObjectId target, bool complete);
  // The object is going away: its tweens end without their completion calls.
  void Drop(ObjectId target);
  size_t liveCount() const;

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<TweenState> state;  // stable while the slot table grows
  };
  void Apply(TweenState& s, float eased);
  void Complete(TweenState& s);
  void Sweep();

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  bool ticking_ = false;
};

}  // namespace engine
