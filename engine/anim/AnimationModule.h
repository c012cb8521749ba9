// The animation layer of the engine: advances the enabled animators (on game or real time) and
// then the tweens, in the frame's animation slot, and keeps the clip and controller assets read
// so far. One per engine: EnsureAnimationModule makes it on first use (animators and tweens call
// it themselves) and it goes when the engine does.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;

class AnimationModule final : public EngineModule {
 public:
  explicit AnimationModule(Engine& engine);
  ~AnimationModule() override;
  AnimationModule(const AnimationModule&) = delete;
  AnimationModule& operator=(const AnimationModule&) = delete;

  // The module of the current engine, or null before anything needed one.
  static AnimationModule* Current();

  void LateFrame(float dt, float realDt) override;
  void OnObjectDestroyed(GameObject* object) override;

  // Assets by path inside the assets folder, read once. A file that fails logs its errors (file,
  // JSON pointer, reason) the first time and answers null from then on.
  std::shared_ptr<const AnimationClip> Clip(const std::string& assetPath);
  std::shared_ptr<const AnimatorController> Controller(const std::string& assetPath);
  // A one-state controller playing the clip.
  std::shared_ptr<const AnimatorController> ControllerForClip(const std::string& assetPath);

  TweenSystem& tweens() { return tweens_; }

  // Animators join while enabled.
  void AddAnimator(Animator* animator);
  void RemoveAnimator(Animator* animator);

 private:
  std::shared_ptr<const AnimationClip> LoadClip(const std::string& assetPath, std::vector<std::string>& errors);

  Engine& engine_;
  std::vector<Handle<Animator>> animators_;
  bool animatorsDirty_ = false;
  TweenSystem tweens_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

// Makes the current engine's animation module if it has none yet, and answers it. The module
// lives on a persistent object named "AnimationModule" and is removed when the engine goes.
AnimationModule& EnsureAnimationModule(Engine& engine);

}  // namespace engine
