/*
 * Advances the animators and tweens in each LateFrame and caches clips and controllers by asset
 * path. EnsureAnimationModule puts the module in a host component on an object kept across scene
 * loads, and the constructor publishes it through g_current. Each animator has a listed_ flag that
 * must agree with the handle list. Entries are emptied at once but erased only after the frame's
 * loop. Failed loads are cached as null, so a bad file is not read again.
 */
#include "engine/anim/AnimationModule.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>

namespace engine {

namespace {
AnimationModule* g_current = nullptr;  // one engine at a time, so one module at a time

// Owns the module on a persistent object, so the module goes with the engine's last scene.
class AnimationModuleHost : public Component {
  FILCH_COMPONENT(AnimationModuleHost, Component)
 public:
  std::unique_ptr<AnimationModule> module;
  // Ends the module as soon as the object is destroyed, without waiting for the component itself
  // to be deleted.
  void OnDestroy() override { module.reset(); }
};

void AnimationModuleHost::Reflect(TypeBuilder<AnimationModuleHost>&) {}
FILCH_REGISTER(AnimationModuleHost)
}  // namespace

AnimationModule::AnimationModule(Engine& engine) : engine_(engine) {
  g_current = this;
  engine_.AddModule(this);
  // Animators already enabled (a module made again after its object was destroyed) join now.
  for (Animator* a : engine_.FindObjectsOfType<Animator>()) AddAnimator(a);
}

AnimationModule::~AnimationModule() {
  engine_.RemoveModule(this);
  // Surviving animators must lose the flag, or AddAnimator of a later module would take them for
  // listed and skip them.
  for (auto& h : animators_)
    if (Animator* a = h.Get()) a->listed_ = false;
  // Clears the pointer only if it is still this module's own, in case a newer one has replaced it.
  if (g_current == this) g_current = nullptr;
}

// Null while no module is alive; unlike EnsureAnimationModule it does not make one.
AnimationModule* AnimationModule::Current() { return g_current; }

AnimationModule& EnsureAnimationModule(Engine& engine) {
  if (g_current) return *g_current;
  GameObject* g = engine.CreateGameObject("AnimationModule");
  engine.DontDestroyOnLoad(g);
  auto* host = g->AddComponent<AnimationModuleHost>();
  // The constructor sets g_current, so the next call returns this module from the first line.
  host->module = std::make_unique<AnimationModule>(engine);
  return *host->module;
}

// ---- the frame -----------------------------------------------------------------------------------

void AnimationModule::AddAnimator(Animator* animator) {
  if (!animator || animator->listed_) return;
  animator->listed_ = true;
  animators_.emplace_back(animator);
}

void AnimationModule::RemoveAnimator(Animator* animator) {
  if (!animator || !animator->listed_) return;
  animator->listed_ = false;
  // Empties the entry instead of erasing it: an event can lead here during LateFrame's loop, and
  // erasing would shift the entries that the loop has yet to reach.
  for (auto& h : animators_)
    if (h.Get() == animator) h.Reset();
  animatorsDirty_ = true;
}

void AnimationModule::LateFrame(float dt, float realDt) {
  // By index: an animator's events may enable others (they join at the end and start next frame)
  // or disable some (their entries empty out).
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    Animator* a = animators_[i].Get();
    if (!a) {
      animatorsDirty_ = true;
      continue;
    }
    // Inactive animators miss the frame but stay listed.
    if (!a->isActiveAndEnabled() || a->IsMarkedForDestruction()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realDt : dt);
  }
  if (animatorsDirty_) {
    // The loop is over, so closing the gaps can no longer make it skip an entry or run past the
    // end.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.Get(); });
    animatorsDirty_ = false;
  }
  tweens_.Tick(dt, realDt);
}

void AnimationModule::OnObjectDestroyed(GameObject* object) { tweens_.Drop(object->Id()); }

// ---- assets --------------------------------------------------------------------------------------

std::shared_ptr<const AnimationClip> AnimationModule::LoadClip(const std::string& assetPath,
                                                               std::vector<std::string>& errors) {
  if (auto it = clips_.find(assetPath); it != clips_.end()) {
    // A null entry records an earlier failure. The caller still gets an error, so a controller
    // naming this clip has one in its list, but the file is not read again.
    if (!it->second) errors.push_back(assetPath + ": did not load (see the errors above)");
    return it->second;
  }
  std::shared_ptr<const AnimationClip> clip;
  if (!animjson::IsSafeAssetPath(assetPath)) {
    errors.push_back("clip path \"" + assetPath + "\" must be relative and stay inside the assets folder");
  } else {
    clip = AnimationClip::ReadFile(engine_.AssetPathOf(assetPath), assetPath, errors);
  }
  // Stores null as well when the load failed.
  clips_.emplace(assetPath, clip);
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationModule::Clip(const std::string& assetPath) {
  // Has to be asked before LoadClip, which adds the entry. The first failure is logged in full,
  // later requests just return null.
  bool known = clips_.count(assetPath) > 0;
  std::vector<std::string> errors;
  auto clip = LoadClip(assetPath, errors);
  if (!known)
    for (const auto& e : errors) Log::Error(e);
  return clip;
}

std::shared_ptr<const AnimatorController> AnimationModule::Controller(const std::string& assetPath) {
  if (auto it = controllers_.find(assetPath); it != controllers_.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  std::vector<std::string> errors;
  nlohmann::json doc;
  std::string error;
  if (!animjson::IsSafeAssetPath(assetPath)) {
    errors.push_back("controller path \"" + assetPath + "\" must be relative and stay inside the assets folder");
  } else if (!SceneLoader::ReadJsonFile(engine_.AssetPathOf(assetPath), assetPath, doc, error)) {
    errors.push_back(error);
  } else {
    // Clips named by the controller go through the same cache as Clip, and their errors join this
    // list to be logged with the controller's own.
    c = AnimatorController::FromJson(
        doc, assetPath, [this](const std::string& p, std::vector<std::string>& e) { return LoadClip(p, e); }, errors);
  }
  for (const auto& e : errors) Log::Error(e);
  controllers_.emplace(assetPath, c);
  return c;
}

std::shared_ptr<const AnimatorController> AnimationModule::ControllerForClip(const std::string& assetPath) {
  // Single clips share the map with controller files; the prefix keeps "clip:anim/a.json" apart
  // from a controller at "anim/a.json".
  std::string key = "clip:" + assetPath;
  if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  // Clip has already logged a failure, so here the null is only cached.
  if (auto clip = Clip(assetPath)) c = AnimatorController::ForClip(std::move(clip));
  controllers_.emplace(key, c);
  return c;
}

}  // namespace engine
