// The engine's life and its frame loop: the clocks, activation of objects and components,
// deferred destruction and lookups. Routines and delayed calls live in EngineRoutines.cpp, scene
// and template loading in EngineScenes.cpp.
#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/RoutineSlot.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cassert>

namespace engine {

using engine_detail::kTimeEpsilon;

Engine* Engine::current_ = nullptr;

namespace {
// Stamps trace lines through a plain function, so it finds the engine by the static pointer.
// Without an engine it returns an all-default stamp.
TraceStamp EngineStamp() {
  if (!Engine::HasCurrent()) return {};
  const Engine& e = Engine::Current();
  // Scene 0 becomes active just before the first frame; it belongs to frame 0.
  return {e.realtime(), e.time(), e.frameCount() < 0 ? 0 : e.frameCount()};
}

constexpr float kMaxDeltaTime = 0.1f;  // a stalled frame must not become a burst of physics steps
}  // namespace

// The persistent scene is live from the start, so objects placed there wake at once. The template
// scene is not made live here, and RefreshActivation leaves roots of a scene that is not live
// inactive, with no Awake.
Engine::Engine() {
  assert(!current_ && "one engine at a time");
  current_ = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->live_ = true;
  templates_ = std::make_unique<Scene>("Templates", -1);
  Trace::SetClock(&EngineStamp);
}

// Live objects go first, through the destroy queue, so their hooks still find the engine, its
// modules and the trace clock. Templates and a half-loaded scene are deleted directly and get no
// OnDisable or OnDestroy from here. Owned modules go in reverse order, each taken off the module
// list before it is freed, and current_ is cleared last.
Engine::~Engine() {
  for (auto& s : scenes_) UnloadScene(s.get());
  UnloadScene(persistent_.get());
  ProcessDestroyQueue();
  for (GameObject* g : templates_->roots_) delete g;
  templates_->roots_.clear();
  for (auto& slot : routines_)
    if (slot->root) slot->root.destroy();
  routines_.clear();
  if (pendingLoad_ && pendingLoad_->scene) {
    for (GameObject* g : pendingLoad_->scene->roots_) delete g;
    pendingLoad_->scene->roots_.clear();
  }
  while (!ownedModules_.empty()) {
    RemoveModule(ownedModules_.back().get());
    ownedModules_.pop_back();
  }
  Trace::SetClock(nullptr);
  current_ = nullptr;
}

Engine& Engine::Current() {
  assert(current_ && "no engine");
  return *current_;
}

bool Engine::HasCurrent() { return current_ != nullptr; }

// ---- frame ---------------------------------------------------------------------------------------

void Engine::Frame(double realSeconds) {
  ++frame_;
  // Frame 0 moves no clock: the seconds passed to it are not counted.
  if (frame_ > 0) {
    realTime_ += realSeconds;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    // The clamp comes before the scale. A 0.5 s stall gives an unscaled delta of 0.5 but a game
    // delta of 0.1, or 0.2 at a time scale of 2; realTime_ still takes the full 0.5.
    deltaTime_ = std::min(unscaledDeltaTime_, kMaxDeltaTime) * timeScale_;
    gameTime_ += deltaTime_;
  }

  input_.BeginFrame();
  RunPendingStarts();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->AfterInput();

  physicsAccumulator_ += deltaTime_;
  // Time left over stays for the next frame: if the step were 0.02, an accumulator of 0.05 would
  // run two steps and keep 0.01. The epsilon lets a step run when rounding leaves the sum just
  // short, so the accumulator may end slightly below zero.
  while (physicsAccumulator_ >= kFixedDeltaTime - kTimeEpsilon) {
    physicsAccumulator_ -= kFixedDeltaTime;
    ++iterating_;
    // The count is taken up front, so a component enabled by a hook waits for a later pass. While
    // iterating_ is above zero the list is not compacted: slots keep their index and a component
    // disabled meanwhile reads as null. An enabled component whose Start has not run yet is
    // skipped.
    for (size_t i = 0, n = active_components_.size(); i < n; ++i) {
      Component* c = active_components_[i];
      if (c && c->started_ && !c->marked_) c->FixedUpdate();
    }
    --iterating_;
    // By index: a module may add another while it runs.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->PhysicsStep(kFixedDeltaTime);
    ++physicsSteps_;
    ResumeRoutines(true);
    CompactActive();
    // Components enabled during this step get their Start here, before the next step's FixedUpdate
    // or this frame's Update.
    RunPendingStarts();
  }

  ++iterating_;
  for (size_t i = 0, n = active_components_.size(); i < n; ++i) {
    Component* c = active_components_[i];
    if (c && c->started_ && !c->marked_) c->Update();
  }
  --iterating_;
  CompactActive();

  ResumeRoutines(false);
  RunInvokes();

  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->LateFrame(deltaTime_, unscaledDeltaTime_);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Draw();

  // Objects destroyed earlier in the frame are only marked until now, so the frame frees them
  // after every update, routine, delayed call and draw has run.
  ProcessDestroyQueue();
  AdvanceSceneLoad();
}

void Engine::RunPendingStarts() {
  // Each round swaps the queue out, so a Start that enables further components fills a fresh
  // queue, which the next round empties within the same call. Handles are resolved late because a
  // queued component may be gone by then.
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> queue;
    queue.swap(startQueue_);
    for (const auto& h : queue) {
      Component* c = h.Get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || c->marked_ || !c->enabledCalled_) continue;  // a later enable queues it again
      c->started_ = true;
      c->Start();
    }
  }
}

// ---- activation ----------------------------------------------------------------------------------

void Engine::RefreshActivation(GameObject* object) {
  GameObject* parent = object->transform().parent();
  bool desired = object->activeSelf_ &&
                 (parent ? parent->hierarchyActive_ : (object->scene_ && object->scene_->live_));
  if (desired == object->hierarchyActive_) return;

  // First the flags of the whole subtree, then the hooks, so a hook sees a settled hierarchy.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // A child switched off by itself stays inactive when its parent wakes, and its own children
    // are not visited.
    if (desired && !g->activeSelf_) continue;
    if (g->hierarchyActive_ == desired) continue;
    g->hierarchyActive_ = desired;
    changed.push_back(g);
    const auto& kids = g->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }

  for (GameObject* g : changed) {
    if (g->hierarchyActive_ != desired) continue;  // a hook flipped it back meanwhile
    // By index, because a hook may add components and grow the vector. Those were already woken by
    // OnComponentAdded; the awoken_ and enabledCalled_ flags keep this loop from telling them
    // twice.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->marked_) continue;
      if (desired) {
        if (!g->hierarchyActive_) break;
        if (!c->awoken_) {
          c->awoken_ = true;
          c->Awake();
        }
        if (c->enabled_ && g->hierarchyActive_ && !c->enabledCalled_ && !c->marked_) EnableComponent(c);
      } else {
        if (c->enabledCalled_) DisableComponent(c);
        // Routines end even for a component that was already disabled. Delayed calls are left
        // running.
        StopRoutines(c);
      }
    }
  }
}

void Engine::OnComponentAdded(Component* c) {
  GameObject* g = c->gameObject_;
  if (!g->hierarchyActive_) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && g->hierarchyActive_ && !c->enabledCalled_ && !c->marked_) EnableComponent(c);
}

// Does not write enabled_ itself: the caller must have stored the new value. It is read again
// after Awake, which may have switched the component off. On an inactive object nothing is told;
// RefreshActivation catches up later.
void Engine::SetComponentEnabled(Component* c, bool on) {
  GameObject* g = c->gameObject_;
  if (!g || !g->hierarchyActive_) return;
  if (on && !c->enabledCalled_) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_) EnableComponent(c);
  } else if (!on && c->enabledCalled_) {
    DisableComponent(c);
  }
}

// The bookkeeping is complete before OnEnable runs, so the hook may disable the component again.
// Start is queued once at most, by startQueued_, and not again after it has run.
void Engine::EnableComponent(Component* c) {
  c->enabledCalled_ = true;
  c->activeIndex_ = static_cast<int32_t>(active_components_.size());
  active_components_.push_back(c);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  c->enabledCalled_ = false;
  if (c->activeIndex_ >= 0) {
    // The slot is emptied, not erased, so loops running over the list keep valid indexes;
    // CompactActive closes the hole.
    active_components_[static_cast<size_t>(c->activeIndex_)] = nullptr;
    c->activeIndex_ = -1;
    ++activeHoles_;
  }
  c->OnDisable();
}

// Keeps the order: [A, null, B, null, C] becomes [A, B, C], and C's index goes from 4 to 2.
void Engine::CompactActive() {
  if (iterating_ > 0 || activeHoles_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < active_components_.size(); ++r) {
    Component* c = active_components_[r];
    if (!c) continue;
    c->activeIndex_ = static_cast<int32_t>(w);
    active_components_[w++] = c;
  }
  active_components_.resize(w);
  activeHoles_ = 0;
}

void Engine::SendApplicationPause(bool paused) {
  auto list = active_components_;
  for (Component* c : list)
    if (c && !c->marked_) c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
  auto list = active_components_;
  for (Component* c : list)
    if (c && !c->marked_) c->OnApplicationFocus(focused);
}

// ---- destruction ---------------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
  if (!object || object->marked_) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->marked_ = true;
      for (auto& c : o->components_) c->marked_ = true;
      for (GameObject* k : o->transform().children()) stack.push_back(k);
    }
  } else {
    object->marked_ = true;
  }
  destroyQueue_.push_back(object->Id());
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0) return Destroy(object);
  // Due in game time, so the wait stretches or stops with the time scale.
  delayedDestroys_.push_back({object->Id(), gameTime_ + delaySeconds});
}

void Engine::ProcessDestroyQueue() {
  for (auto& d : delayedDestroys_) {
    if (gameTime_ >= d.due - kTimeEpsilon) {
      // Destroy only marks and queues, so no hook can change delayedDestroys_ during this loop,
      // and the object goes in the pass below. The cleared id flags the entry for removal.
      Destroy(Object::Resolve(d.id));
      d.id = {};
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.id; });
  // Objects destroyed by OnDisable or OnDestroy hooks land in a fresh queue and go in the same
  // call. Ids are resolved one by one, since an earlier entry may have freed a later one.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue_);
    for (ObjectId id : queue) {
      Object* o = Object::Resolve(id);
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(g);
      else DestroyComponentNow(static_cast<Component*>(o));
    }
  }
  CompactActive();
}

// Walks the subtree again, as children may have been attached since it was marked. Every OnDisable
// comes before the first OnDestroy, and modules are told last, while all the objects still exist.
void Engine::DestroyNow(GameObject* object) {
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->marked_ = true;
    all.push_back(g);
    for (GameObject* k : g->transform().children()) stack.push_back(k);
  }
  for (GameObject* g : all)
    for (auto& c : g->components_) {
      c->marked_ = true;
      if (c->enabledCalled_) DisableComponent(c.get());
    }
  for (GameObject* g : all) {
    for (auto& c : g->components_) {
      StopRoutines(c.get());
      CancelInvokes(c.get(), {});
      // A component that never woke gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
    }
    g->hierarchyActive_ = false;
  }
  for (size_t i = 0; i < modules_.size(); ++i)
    for (GameObject* g : all) modules_[i]->OnObjectDestroyed(g);

  if (GameObject* p = object->transform().parent()) {
    std::erase(p->transform_.children_, object);
    object->transform_.parent_ = nullptr;
  } else if (object->scene_) {
    std::erase(object->scene_->roots_, object);
  }
  delete object;
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->enabledCalled_) DisableComponent(c);
  StopRoutines(c);
  CancelInvokes(c, {});
  if (c->awoken_) c->OnDestroy();
  GameObject* g = c->gameObject_;
  auto it = std::find_if(g->components_.begin(), g->components_.end(), [c](const auto& p) { return p.get() == c; });
  // Erasing the entry frees the component; c must not be used after this.
  if (it != g->components_.end()) g->components_.erase(it);
}

// ---- objects -------------------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(const std::string& name, GameObject* parent) {
  auto* g = new GameObject(name);
  if (parent) {
    g->scene_ = parent->scene_;
    g->transform_.parent_ = parent;
    parent->transform_.children_.push_back(g);
  } else {
    Scene* s = active_ ? active_ : persistent_.get();
    g->scene_ = s;
    s->roots_.push_back(g);
  }
  // Settles the active state now, so components added later to an active object wake immediately.
  RefreshActivation(g);
  return g;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) {
    Log::Warning("DontDestroyOnLoad only keeps root objects; \"" + object->name + "\" has a parent");
    return;
  }
  if (object->scene_ == persistent_.get()) return;
  if (object->scene_) std::erase(object->scene_->roots_, object);
  object->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(object);
  // An object taken from a scene that was not live wakes here, because the persistent scene is.
  RefreshActivation(object);
}

std::vector<Scene*> Engine::liveScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (s->live_) out.push_back(s.get());
  // The persistent scene comes last, so single-result lookups prefer a match in a loaded scene.
  out.push_back(persistent_.get());
  return out;
}

GameObject* Engine::FindByPath(const std::string& path) const {
  for (Scene* s : liveScenes())
    if (GameObject* g = s->Find(path)) return g;
  return nullptr;
}

void Engine::CollectComponents(GameObject* root, const TypeInfo& type, bool includeInactive,
                               std::vector<Component*>& out, bool firstOnly) const {
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Skipping an inactive object skips its subtree too, which cannot be active either.
    if (g->marked_ || (!includeInactive && !g->hierarchyActive_)) continue;
    for (auto& c : g->components_) {
      if (c->marked_ || !c->Type().IsA(type)) continue;
      if (!includeInactive && !c->enabled_) continue;
      out.push_back(c.get());
      if (firstOnly) return;
    }
    const auto& kids = g->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

Component* Engine::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (Scene* s : liveScenes()) {
    for (GameObject* root : s->roots_) {
      CollectComponents(root, type, includeInactive, out, true);
      if (!out.empty()) return out.front();
    }
  }
  return nullptr;
}

std::vector<Component*> Engine::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (Scene* s : liveScenes())
    for (GameObject* root : s->roots_) CollectComponents(root, type, includeInactive, out, false);
  return out;
}

void Engine::RemoveModule(EngineModule* module) { std::erase(modules_, module); }

void Engine::RequestQuit(int exitCode) {
  // The highest code wins: 2 then 0 exits with 2, 0 then 2 also with 2. The first request is
  // stored whatever its value.
  if (!quitRequested_ || exitCode > exitCode_) exitCode_ = exitCode;
  quitRequested_ = true;
}

}  // namespace engine
