/*
 * Drives components through frames. Frame advances the clocks, then runs pending starts, physics
 * steps, updates, routines and delayed calls, then the modules, and last destruction and scene
 * loading. Activation settles the hierarchy flags, calls the lifecycle hooks and fills
 * active_components_, which the frame loops walk by index; a disabled component leaves a null hole
 * until CompactActive runs outside those loops. Destroy marks and queues, and ProcessDestroyQueue
 * does the deleting later. Hooks may call back into the engine at nearly any point, which is why
 * lists are copied, swapped or walked by index.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/RoutineSlot.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

namespace engine {

Engine* Engine::current_ = nullptr;

// One delayed call. Cancelling only sets the flag, and RunInvokes erases the entry after its loop,
// so indexes hold while a called method cancels others.
struct Engine::InvokeEntry {
  Handle<Component> target;
  std::string method;
  double due = 0;
  float repeat = -1;
  bool cancelled = false;
};

// The one asynchronous load in progress: stage 0 reads the file, stage 1 builds the scene, stage 2
// waits for leave to activate it.
struct Engine::PendingLoad {
  int index = 0;
  int stage = 0;
  nlohmann::json document;
  std::unique_ptr<Scene> scene;
};

namespace {
TraceStamp EngineStamp() {
  if (!Engine::HasCurrent()) return {};
  const Engine& e = Engine::Current();
  // Scene 0 becomes active just before the first frame; it belongs to frame 0.
  return {e.realtime(), e.time(), e.frameCount() < 0 ? 0 : e.frameCount()};
}

// Slack for rounding in summed times, so that a timer due at 1.0 fires when the sum comes to
// 0.99999999.
constexpr double kTimeEpsilon = 1e-7;
constexpr float kMaxDeltaTime = 0.1f;  // a stalled frame must not become a burst of physics steps
}  // namespace

Engine::Engine() {
  assert(!current_ && "one engine at a time");
  current_ = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->live_ = true;
  // LoadTemplate parks its objects here without calling RefreshActivation, so no lifecycle hook
  // runs on them; they serve as originals for copies.
  templates_ = std::make_unique<Scene>("Templates", -1);
  Trace::SetClock(&EngineStamp);
}

Engine::~Engine() {
  // Scenes go first, while current_ and the modules still exist: OnDisable and OnDestroy may reach
  // for the engine, and DestroyNow reports to the modules.
  for (auto& s : scenes_) UnloadScene(s.get());
  UnloadScene(persistent_.get());
  ProcessDestroyQueue();
  for (GameObject* g : templates_->roots_) delete g;
  templates_->roots_.clear();
  // A suspended coroutine does not free itself, so the frames still held are destroyed by hand.
  for (auto& slot : routines_)
    if (slot->root) slot->root.destroy();
  routines_.clear();
  if (pendingLoad_ && pendingLoad_->scene) {
    for (GameObject* g : pendingLoad_->scene->roots_) delete g;
    pendingLoad_->scene->roots_.clear();
  }
  while (!ownedModules_.empty()) {
    // modules_ holds plain pointers, so each module leaves that list before it is freed, the last
    // owned one first.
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
  // The first call is frame 0 and leaves the clocks where they are.
  if (frame_ > 0) {
    realTime_ += realSeconds;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    // After a stall of 0.5 s at time scale 1, game time moves by 0.1 while real time moves by the
    // full 0.5.
    deltaTime_ = std::min(unscaledDeltaTime_, kMaxDeltaTime) * timeScale_;
    gameTime_ += deltaTime_;
  }

  input_.BeginFrame();
  // Must come before the loops below, which pass over components that have not started.
  RunPendingStarts();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->AfterInput();

  // What is left below one step carries over to the next frame. If the step were 0.02, an
  // accumulated 0.05 would run two steps and keep 0.01.
  physicsAccumulator_ += deltaTime_;
  while (physicsAccumulator_ >= kFixedDeltaTime - kTimeEpsilon) {
    physicsAccumulator_ -= kFixedDeltaTime;
    // While this is above zero, CompactActive does nothing, so slots do not move when a hook
    // disables a component.
    ++iterating_;
    // The count is taken once: a component enabled by a hook is appended behind n and waits for
    // the next pass. A null slot is one disabled since the last compaction.
    for (size_t i = 0, n = active_components_.size(); i < n; ++i) {
      Component* c = active_components_[i];
      if (c && c->started_ && !c->marked_) c->FixedUpdate();
    }
    --iterating_;
    // By index: a module may add another while it runs.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->PhysicsStep(kFixedDeltaTime);
    ++physicsSteps_;
    // Runs after physicsSteps_ has gone up, so a routine that was waiting for this step finds its
    // count reached.
    ResumeRoutines(true);
    CompactActive();
    // Components enabled during this step get Start before the next step or Update.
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

  // Both come last, when no loop over components, routines or delayed calls is running, because
  // they free what those loops walk.
  ProcessDestroyQueue();
  AdvanceSceneLoad();
}

void Engine::RunPendingStarts() {
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> queue;
    // Start may enable further components, which would grow the queue under the loop. Each batch
    // is swapped out, and the outer loop goes on until no new one appears.
    queue.swap(startQueue_);
    for (const auto& h : queue) {
      Component* c = h.Get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || c->marked_ || !c->enabledCalled_) continue;  // a later enable queues it again
      // Set before the call, so that a component switched off and on inside its own Start is not
      // queued a second time.
      c->started_ = true;
      c->Start();
    }
  }
}

// ---- activation ----------------------------------------------------------------------------------

void Engine::RefreshActivation(GameObject* object) {
  GameObject* parent = object->transform().parent();
  // A root needs a live scene as well as its own flag, so objects of a scene that is built but not
  // activated stay inactive.
  bool desired = object->activeSelf_ &&
                 (parent ? parent->hierarchyActive_ : (object->scene_ && object->scene_->live_));
  if (desired == object->hierarchyActive_) return;

  // First the flags of the whole subtree, then the hooks, so a hook sees a settled hierarchy.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // An object switched off by itself stays off, and so does everything below it, so the walk
    // does not go deeper.
    if (desired && !g->activeSelf_) continue;
    if (g->hierarchyActive_ == desired) continue;
    g->hierarchyActive_ = desired;
    changed.push_back(g);
    const auto& kids = g->transform().children();
    // Pushed in reverse so that they are popped in order: a parent comes before its children, and
    // siblings keep their sequence.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }

  for (GameObject* g : changed) {
    if (g->hierarchyActive_ != desired) continue;  // a hook flipped it back meanwhile
    // By index with the size read each time, because a hook may add components to this object.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->marked_) continue;
      if (desired) {
        if (!g->hierarchyActive_) break;
        if (!c->awoken_) {
          // Set first, so that Awake cannot run again if it enables or disables its own component.
          // Awake runs for disabled components as well; only OnEnable depends on the flag.
          c->awoken_ = true;
          c->Awake();
        }
        // Everything is tested again, because Awake may have deactivated the object, destroyed the
        // component or already enabled it.
        if (c->enabled_ && g->hierarchyActive_ && !c->enabledCalled_ && !c->marked_) EnableComponent(c);
      } else {
        if (c->enabledCalled_) DisableComponent(c);
        // Not tied to enabledCalled_: disabling a component leaves its routines running, so a
        // disabled one may still have some to stop. Delayed calls are left in place.
        StopRoutines(c);
      }
    }
  }
}

void Engine::OnComponentAdded(Component* c) {
  GameObject* g = c->gameObject_;
  // On an inactive object nothing happens yet; RefreshActivation calls Awake once the object
  // becomes active. Otherwise Awake and OnEnable run inside the call that adds the component.
  if (!g->hierarchyActive_) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && g->hierarchyActive_ && !c->enabledCalled_ && !c->marked_) EnableComponent(c);
}

void Engine::SetComponentEnabled(Component* c, bool on) {
  GameObject* g = c->gameObject_;
  // With the object inactive, the component's own flag is enough, since RefreshActivation reads it
  // later.
  if (!g || !g->hierarchyActive_) return;
  if (on && !c->enabledCalled_) {
    // RefreshActivation sets the flags of a whole subtree before it calls hooks, so one
    // component's hook can enable another whose Awake is still to come.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Awake may have switched the component off again.
    if (c->enabled_) EnableComponent(c);
  } else if (!on && c->enabledCalled_) {
    DisableComponent(c);
  }
}

void Engine::EnableComponent(Component* c) {
  c->enabledCalled_ = true;
  // Must match the slot filled on the next line, because DisableComponent uses it to find the
  // entry without a search.
  c->activeIndex_ = static_cast<int32_t>(active_components_.size());
  active_components_.push_back(c);
  // startQueued_ keeps a component that is toggled several times before its Start from being
  // queued twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
  // Called last, so that a hook which disables its own component finds a valid slot to clear.
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  c->enabledCalled_ = false;
  if (c->activeIndex_ >= 0) {
    // The slot is emptied and not erased; erasing would shift the others, break their activeIndex_
    // and make a running loop skip one.
    active_components_[static_cast<size_t>(c->activeIndex_)] = nullptr;
    c->activeIndex_ = -1;
    ++activeHoles_;
  }
  c->OnDisable();
}

void Engine::CompactActive() {
  // Closes the holes in place and keeps the order: A, null, B becomes A, B, and B's index goes
  // from 2 to 1. During a loop the call is put off, and the frame calls again after it.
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
  // Walks a copy, because a hook that enables a component grows the original list.
  auto list = active_components_;
  for (Component* c : list)
    if (c && !c->marked_) c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
  auto list = active_components_;
  for (Component* c : list)
    if (c && !c->marked_) c->OnApplicationFocus(focused);
}

// ---- routines ------------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // The handle now belongs to this function, so each way out must either destroy it or leave it in
  // a slot.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner->gameObject_ || !owner->gameObject_->hierarchyActive_) {
    Log::Warning("a routine of " + owner->Type().name + " cannot start: its object \"" +
                 (owner->gameObject_ ? owner->gameObject_->name : std::string("?")) + "\" is inactive");
    h.destroy();
    return {};
  }
  // Held by pointer because the coroutine's promise keeps the slot's address, which must not
  // change when routines_ grows.
  auto slot = std::make_unique<RoutineSlot>();
  RoutineSlot* s = slot.get();
  s->id = RoutineId{nextRoutineId_++};
  s->owner = owner;
  s->root = h;
  // The leaf is what ResumeRoutines resumes and the root is what gets destroyed; at the start they
  // are the same.
  s->leaf = h;
  h.promise().slot = s;
  routines_.push_back(std::move(slot));

  RoutineId id = s->id;
  // A coroutine must not be destroyed while it executes. With this set, a stop from inside it only
  // marks it killed, and the frame is destroyed once resume returns.
  s->running = true;
  h.resume();
  s->running = false;
  if ((s->finished || s->killed) && s->root) {
    s->root.destroy();
    // The empty slot stays in the list until ResumeRoutines sweeps it, as this call may itself
    // come from inside that loop.
    s->root = nullptr;
  }
  return id;
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (auto& s : routines_) {
    // The owner must match too, so a component cannot stop another's routine by its id.
    if (s->id != id || s->owner != owner || !s->root) continue;
    if (s->running) {
      s->killed = true;
    } else {
      s->root.destroy();
      s->root = nullptr;
    }
  }
}

void Engine::StopRoutines(Component* owner) {
  for (auto& s : routines_) {
    if (s->owner != owner || !s->root) continue;
    if (s->running) {
      s->killed = true;
    } else {
      s->root.destroy();
      s->root = nullptr;
    }
  }
}

void Engine::RecordWait(RoutineSlot* slot, WaitKind kind, double seconds, std::function<bool()> condition) {
  slot->wait = kind;
  // A wait lasts at least until the next frame, even with zero seconds: recorded in frame 5, it is
  // not ready before frame 6. The step count does the same for physics waits.
  slot->notBeforeFrame = frame_ + 1;
  slot->notBeforeStep = physicsSteps_ + 1;
  // Game time follows the time scale and the cap on a frame's length, so a game-time wait stands
  // still at scale 0 while a real-time one goes on.
  slot->until = (kind == WaitKind::RealSeconds ? realTime_ : gameTime_) + seconds;
  slot->condition = std::move(condition);
}

void Engine::ResumeRoutines(bool physicsPhase) {
  bool anyGone = false;
  // Routines started during the loop have already run their first stretch and lie behind n, so
  // they wait for a later pass.
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineSlot* s = routines_[i].get();
    if (!s->root) {
      anyGone = true;
      continue;
    }
    if (s->running) continue;
    bool ready = false;
    if (physicsPhase) {
      ready = s->wait == WaitKind::PhysicsStep && physicsSteps_ >= s->notBeforeStep;
    } else if (frame_ >= s->notBeforeFrame) {
      switch (s->wait) {
        case WaitKind::Frame: ready = true; break;
        case WaitKind::GameSeconds: ready = gameTime_ >= s->until - kTimeEpsilon; break;
        case WaitKind::RealSeconds: ready = realTime_ >= s->until - kTimeEpsilon; break;
        case WaitKind::Until: ready = !s->condition || s->condition(); break;
        default: break;
      }
    }
    if (!ready || !s->root) continue;  // a condition may have stopped it
    // Cleared before resuming, because the routine records its next wait from inside resume and
    // clearing afterwards would wipe it.
    s->wait = WaitKind::None;
    s->condition = nullptr;
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if ((s->finished || s->killed) && s->root) {
      s->root.destroy();
      s->root = nullptr;
      anyGone = true;
    }
  }
  // Slots are erased only here, after the loop, so that indexes and slot pointers hold while
  // routines start and stop one another.
  if (anyGone) std::erase_if(routines_, [](const auto& s) { return !s->root && !s->running; });
}

// ---- delayed calls -------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component* owner, std::string_view method, float delay, float repeat) {
  // Checked when scheduling, which is why RunInvokes can use the method it looks up without
  // testing it.
  const MethodInfo* m = owner->Type().FindMethod(method);
  if (!m || !m->args.empty()) {
    Log::Error("Invoke: " + owner->Type().name + " has no registered method \"" + std::string(method) +
               "\" without arguments");
    return;
  }
  invokes_.push_back(InvokeEntry{Handle<Component>(owner), std::string(method), gameTime_ + delay, repeat, false});
}

void Engine::CancelInvokes(Component* owner, std::string_view method) {
  // An empty method name matches all of the owner's entries.
  for (auto& e : invokes_)
    if (e.target.Get() == owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view method) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.target.Get() == owner && (method.empty() || e.method == method)) return true;
  return false;
}

void Engine::RunInvokes() {
  // Calls added by a called method wait for the next frame, even with no delay.
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* c = invokes_[i].target.Get();
    if (!c || c->marked_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (gameTime_ < invokes_[i].due - kTimeEpsilon) continue;
    // Counts from the due time and not from now, so lateness does not add up: due at 1.0 with
    // repeat 0.5 and run at 1.02, the next is due at 1.5. It comes before the call, so that a
    // method cancelling itself keeps its effect.
    if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
    else invokes_[i].cancelled = true;
    const MethodInfo* m = c->Type().FindMethod(invokes_[i].method);
    m->invoke(c, {});  // may schedule more: invokes_ can grow, so index again after
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- destruction ---------------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
  if (!object || object->marked_) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    // The whole subtree is marked at once, so the frame loops pass over its components from now
    // on. OnDisable and OnDestroy wait for DestroyNow, and only the top object is queued.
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
  // An id and not a pointer, because the object may be freed before its turn, for example together
  // with its parent; it then resolves to null.
  destroyQueue_.push_back(object->Id());
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0) return Destroy(object);
  // Nothing is marked until game time reaches the due moment, so the object works as usual up to
  // then.
  delayedDestroys_.push_back({object->Id(), gameTime_ + delaySeconds});
}

void Engine::ProcessDestroyQueue() {
  for (auto& d : delayedDestroys_) {
    if (gameTime_ >= d.due - kTimeEpsilon) {
      // This only adds to destroyQueue_, so the list being walked stays as it is. An object
      // already gone resolves to null and is ignored.
      Destroy(Object::Resolve(d.id));
      d.id = {};
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.id; });
  // OnDisable and OnDestroy may destroy more objects; those are handled in the same call, batch by
  // batch.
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

void Engine::DestroyNow(GameObject* object) {
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Marked here as well, because UnloadScene comes straight to this method without passing
    // through Destroy.
    g->marked_ = true;
    all.push_back(g);
    for (GameObject* k : g->transform().children()) stack.push_back(k);
  }
  // Every OnDisable in the subtree runs before the first OnDestroy, and the modules hear of the
  // objects after both, while these still exist.
  for (GameObject* g : all)
    for (auto& c : g->components_) {
      c->marked_ = true;
      if (c->enabledCalled_) DisableComponent(c.get());
    }
  for (GameObject* g : all) {
    for (auto& c : g->components_) {
      StopRoutines(c.get());
      CancelInvokes(c.get(), {});
      if (c->awoken_) c->OnDestroy();
    }
    g->hierarchyActive_ = false;
  }
  for (size_t i = 0; i < modules_.size(); ++i)
    for (GameObject* g : all) modules_[i]->OnObjectDestroyed(g);

  // Taken out of the list that holds it, so that no pointer to the freed object stays in the
  // parent or the scene.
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
  // Erasing the owning entry frees the component, so c must not be used after this.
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
    // Before a first scene is active, new roots go to the persistent scene.
    Scene* s = active_ ? active_ : persistent_.get();
    g->scene_ = s;
    s->roots_.push_back(g);
  }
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
  // Each object stores its scene, so the children must be moved along with the root.
  object->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(object);
  RefreshActivation(object);
}

std::vector<Scene*> Engine::liveScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (s->live_) out.push_back(s.get());
  // The persistent scene comes last, so searches that stop at the first match prefer the loaded
  // scenes.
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
    // An inactive object ends the walk below it, since nothing under it can be active either.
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
  // The highest code wins: 1 followed by 0 stays 1, so a later normal quit does not hide a
  // failure.
  if (!quitRequested_ || exitCode > exitCode_) exitCode_ = exitCode;
  quitRequested_ = true;
}

// ---- scenes --------------------------------------------------------------------------------------

void Engine::SetBuildScenes(std::vector<std::string> assetPaths) { buildScenes_ = std::move(assetPaths); }

bool Engine::BuildScene(int index, std::unique_ptr<Scene>& out, std::string& error) {
  if (index < 0 || index >= buildSceneCount()) {
    error = "no build scene " + std::to_string(index);
    return false;
  }
  const std::string& rel = buildScenes_[static_cast<size_t>(index)];
  nlohmann::json doc;
  if (!SceneLoader::ReadJsonFile(AssetPathOf(rel), rel, doc, error)) return false;
  // Without a name in the document the file's stem is used: "levels/a.json" gives "a".
  std::string name = doc.is_object() && doc.contains("name") && doc["name"].is_string()
                         ? doc["name"].get<std::string>()
                         : std::filesystem::path(rel).stem().string();
  auto scene = std::make_unique<Scene>(name, index);
  SceneLoadResult r = SceneLoader::Build(doc, rel, *scene);
  if (!r.ok()) {
    error = r.errors.front();
    // Joins at most 20 messages, the first one included.
    for (size_t i = 1; i < r.errors.size() && i < 20; ++i) error += "\n" + r.errors[i];
    return false;
  }
  out = std::move(scene);
  return true;
}

bool Engine::LoadScene(int index, std::string* error) {
  std::unique_ptr<Scene> scene;
  std::string err;
  // The new scene is built in full before the old one is touched, so a failure leaves the current
  // scene as it was.
  if (!BuildScene(index, scene, err)) {
    Log::Error(err);
    if (error) *error = err;
    return false;
  }
  ActivateLoadedScene(std::move(scene));
  return true;
}

AsyncOperation* Engine::LoadSceneAsync(int index) {
  if (pendingLoad_ && pendingLoad_->scene) {
    // A new request replaces an unfinished one. Its objects were never activated, so they are
    // deleted without hooks.
    for (GameObject* g : pendingLoad_->scene->roots_) delete g;
    pendingLoad_->scene->roots_.clear();
  }
  pendingLoad_ = std::make_unique<PendingLoad>();
  pendingLoad_->index = index;
  loadOp_ = std::make_unique<AsyncOperation>();
  // The engine owns the operation; the pointer holds until the next LoadSceneAsync replaces it. A
  // bad index shows up later, as a failed operation.
  return loadOp_.get();
}

void Engine::AdvanceSceneLoad() {
  if (!pendingLoad_) return;
  PendingLoad& p = *pendingLoad_;
  std::string error;
  // One stage per frame: the loading screen sees progress move, as on a phone.
  switch (p.stage) {
    // Within the stages, break leads to the failure code below the switch and return means the
    // stage went well.
    case 0: {
      if (p.index < 0 || p.index >= buildSceneCount()) {
        error = "no build scene " + std::to_string(p.index);
        break;
      }
      const std::string& rel = buildScenes_[static_cast<size_t>(p.index)];
      if (!SceneLoader::ReadJsonFile(AssetPathOf(rel), rel, p.document, error)) break;
      p.stage = 1;
      loadOp_->progress = 0.5f;
      return;
    }
    case 1: {
      if (!BuildScene(p.index, p.scene, error)) break;
      p.document = nullptr;
      p.stage = 2;
      loadOp_->progress = 0.9f;
      return;
    }
    default: {
      // The built scene waits here, frame after frame, until activation is allowed.
      if (!loadOp_->allowSceneActivation) return;
      // Moved out first, because the reset below frees the record that p refers to.
      std::unique_ptr<Scene> scene = std::move(p.scene);
      pendingLoad_.reset();
      ActivateLoadedScene(std::move(scene));
      loadOp_->progress = 1.0f;
      loadOp_->isDone = true;
      return;
    }
  }
  // Any failed stage ends the load for good and asks the program to quit with code 1.
  Log::Error(error);
  loadOp_->failed = true;
  pendingLoad_.reset();
  RequestQuit(1);
}

void Engine::UnloadScene(Scene* scene) {
  // Copied because DestroyNow takes each root out of the scene's own list.
  auto roots = scene->roots_;
  for (GameObject* g : roots) DestroyNow(g);
  // Handles what the hooks queued for destruction before the scene itself goes away.
  ProcessDestroyQueue();
}

void Engine::ActivateLoadedScene(std::unique_ptr<Scene> scene) {
  ProcessDestroyQueue();
  for (auto& s : scenes_) UnloadScene(s.get());
  scenes_.clear();
  // Set along with live_ before any hook runs: Awake may create objects, which go into active_,
  // and RefreshActivation activates roots only in a live scene.
  active_ = scene.get();
  scene->live_ = true;
  scenes_.push_back(std::move(scene));
  Trace::Emit("scene", {{"index", active_->buildIndex()}, {"name", active_->name()}});
  Log::Info("scene " + std::to_string(active_->buildIndex()) + " \"" + active_->name() + "\" is active");
  // Copied because hooks may add or move roots; objects created meanwhile are activated by the
  // call that creates them.
  auto roots = active_->roots_;
  for (GameObject* g : roots) RefreshActivation(g);
}

GameObject* Engine::LoadTemplate(const std::string& assetPath) {
  // Later requests for the same path return the same object, which the engine keeps until it is
  // destroyed itself.
  for (auto& [path, g] : templateCache_)
    if (path == assetPath) return g;
  // Any ".." is refused wherever it stands, so a file name such as "a..b.json" fails too.
  if (assetPath.empty() || assetPath[0] == '/' || assetPath.find("..") != std::string::npos) {
    Log::Error("template path \"" + assetPath + "\" must be relative and stay inside the assets folder");
    return nullptr;
  }
  nlohmann::json doc;
  std::string error;
  if (!SceneLoader::ReadJsonFile(AssetPathOf(assetPath), assetPath, doc, error)) {
    Log::Error(error);
    return nullptr;
  }
  // Built in a scene of its own, so a failed load leaves nothing behind in templates_.
  Scene staging("staging", -1);
  SceneLoadResult r = SceneLoader::Build(doc, assetPath, staging);
  if (!r.ok()) {
    for (const auto& e : r.errors) Log::Error(e);
    return nullptr;
  }
  if (r.roots.size() != 1) {
    Log::Error(assetPath + ": a template holds exactly one top-level object, found " + std::to_string(r.roots.size()));
    for (GameObject* g : r.roots) delete g;
    return nullptr;
  }
  GameObject* root = r.roots.front();
  // The root leaves staging before that scene ends with this function, and templates_ takes it
  // over.
  staging.roots_.clear();
  root->SetSceneRecursive(templates_.get());
  templates_->roots_.push_back(root);
  templateCache_.emplace_back(assetPath, root);
  return root;
}

}  // namespace engine
