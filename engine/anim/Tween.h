// Tweens: a scene object's position or scale, or any number, carried to a target value over a
// duration with easing. The animation module owns them; a Tween is a weak handle that reads as
// inactive once its tween has finished or been killed. A tween whose object is destroyed ends
// with it, without its completion call.
//
//   Tween::Scale(icon, {1.2f, 1.2f, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween fill = Tween::Float(0, 1, 2, [bar](float v) { bar->fillAmount = v; }, bar->gameObject());
//   fill.Kill();
//
// Game time unless SetRealTime (for what runs while the game is paused). A tween with a delay
// reads its starting position or scale when the delay is over. Linear unless SetEase.
#pragma once

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;

class Tween {
 public:
  Tween() = default;  // refers to no tween

  static Tween Move(GameObject* target, Vec3 worldTo, float seconds);
  static Tween MoveLocal(GameObject* target, Vec3 localTo, float seconds);
  static Tween Scale(GameObject* target, Vec3 to, float seconds);
  // Calls `set` with the value each frame. With an owner, the tween ends when the owner is
  // destroyed (give one whenever `set` reaches into a scene object).
  static Tween Float(float from, float to, float seconds, std::function<void(float)> set, GameObject* owner = nullptr);
  // Kills every tween of the object (not of its children); answers how many.
  static int KillAll(GameObject* target, bool complete = false);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetRealTime(bool realTime = true);
  // Called once, when the tween reaches its end or is killed with complete = true.
  Tween& OnComplete(std::function<void()> done);

  bool IsActive() const;
  // Stops the tween where it is; with complete, it jumps to its end value and makes its
  // completion call first.
  void Kill(bool complete = false);

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenSystem;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;  // slot + 1; 0 is no tween
  uint32_t generation_ = 0;
};

}  // namespace engine
