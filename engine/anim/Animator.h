// Plays a controller's state machine on its object: each state's clip poses the object and its
// children and calls the clip's events on the object's components. Triggers and bools move it
// between states; scene events reach it by name ("Animator.SetTrigger" with ["Close"]).
//
// On enable it (re)starts in the default state, posed at once. A trigger sent while it is inactive
// (object inactive or component disabled) is dropped; pending triggers are cleared when it is
// disabled; bools keep their values. A clip that does not loop stops writing once its end pose is
// down, so code and tweens may move the object afterwards. UnscaledTime runs on real time: the
// animators of panels use it, so a panel that pauses the game still plays its closing clip.
// With no controller, `clip` alone makes a one-state animator.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class CanvasGroup;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  FILCH_COMPONENT(Animator, Component)
 public:
  AssetPath controller;  // "anim/Panel.controller.json"
  AssetPath clip;        // used when there is no controller
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  // Enters the state now, from its start.
  void Play(const std::string& state);
  // Replaces the controller; an active animator restarts in its default state.
  void SetController(const AssetPath& path);

  // Empty when the animator has no working controller.
  const std::string& currentState() const;
  bool IsInState(std::string_view state) const { return currentState() == state; }
  // Seconds since the current state was entered (scaled by the speeds).
  double stateTime() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationModule;

  struct Binding {
    Handle<GameObject> object;
    Handle<CanvasGroup> group;
  };

  bool EnsureLoaded();
  void Advance(float dt);
  void EvaluateTransitions();
  void Enter(int state);
  void Bind(const AnimationClip& clip);
  void Sample(const AnimationClip& clip, double t);
  void FireEvents(const AnimationClip& clip, double t0, double t1, bool fromStart);
  // False when firing must stop: the animator is gone, disabled, or in another state.
  bool Fire(const AnimationClip& clip, const ClipEvent& event, uint32_t serial);

  std::shared_ptr<const AnimatorController> controller_;
  std::string loadedKey_;
  int state_ = -1;
  double time_ = 0;
  bool entryPending_ = false;  // the state's time-0 events are still to fire
  uint32_t serial_ = 0;        // counts state entries
  std::vector<char> triggers_;
  std::vector<char> bools_;
  std::vector<Binding> bindings_;
  bool listed_ = false;  // in the module's list
};

}  // namespace engine

FILCH_ENUM_NAMES(engine::AnimatorUpdateMode, "Normal", "UnscaledTime")
