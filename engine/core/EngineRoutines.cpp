// The engine's scheduler: coroutine routines owned by components, resumed at the frame moments
// their waits name, and delayed calls of named methods in game time.
#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/RoutineSlot.h"

#include <algorithm>

namespace engine {

using engine_detail::kTimeEpsilon;

// ---- routines ------------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // Release hands over the coroutine frame, so from here on this function must destroy it on each
  // path that does not give it to a slot.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner->gameObject_ || !owner->gameObject_->hierarchyActive_) {
    Log::Warning("a routine of " + owner->Type().name + " cannot start: its object \"" +
                 (owner->gameObject_ ? owner->gameObject_->name : std::string("?")) + "\" is inactive");
    h.destroy();
    return {};
  }
  auto slot = std::make_unique<RoutineSlot>();
  RoutineSlot* s = slot.get();
  s->id = RoutineId{nextRoutineId_++};
  s->owner = owner;
  s->root = h;
  s->leaf = h;
  h.promise().slot = s;
  // The slot is listed before the body first runs, so a StopRoutine made from inside the body
  // already finds it. The vector holds pointers, so s stays valid even if the body starts more
  // routines and the list grows.
  routines_.push_back(std::move(slot));

  RoutineId id = s->id;
  // The body runs at once, inside this call, up to its first wait. While running is set, a stop
  // only marks the slot as killed, because a coroutine frame must not be destroyed while it
  // executes.
  s->running = true;
  h.resume();
  s->running = false;
  // Only the frame goes here; the empty slot stays listed until ResumeRoutines sweeps it, since
  // this call may come from inside that loop.
  if ((s->finished || s->killed) && s->root) {
    s->root.destroy();
    s->root = nullptr;
  }
  return id;
}

// Both the id and the owner must match, so a component cannot stop another's routine. A suspended
// frame is destroyed now, a running one after it next suspends or ends.
void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (auto& s : routines_) {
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

// Notes what the routine waits for. The frame and step limits lie one ahead, so a wait recorded in
// frame 10 ends in frame 11 at the earliest, even a wait of 0 seconds. With game time at 2.0, a
// wait of 0.5 game seconds is due at 2.5.
void Engine::RecordWait(RoutineSlot* slot, WaitKind kind, double seconds, std::function<bool()> condition) {
  slot->wait = kind;
  slot->notBeforeFrame = frame_ + 1;
  slot->notBeforeStep = physicsSteps_ + 1;
  slot->until = (kind == WaitKind::RealSeconds ? realTime_ : gameTime_) + seconds;
  slot->condition = std::move(condition);
}

// Runs in two phases: the physics one resumes only waits for a step, the other all remaining
// kinds. The count is taken up front, so routines started during the pass are not visited until
// the next one.
void Engine::ResumeRoutines(bool physicsPhase) {
  bool anyGone = false;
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
        // The slack lets a clock that falls a rounding error short of the due time still count as
        // having reached it.
        case WaitKind::GameSeconds: ready = gameTime_ >= s->until - kTimeEpsilon; break;
        case WaitKind::RealSeconds: ready = realTime_ >= s->until - kTimeEpsilon; break;
        case WaitKind::Until: ready = !s->condition || s->condition(); break;
        default: break;
      }
    }
    if (!ready || !s->root) continue;  // a condition may have stopped it
    // The old wait is cleared before the resume because the body records its next one while it
    // runs; clearing afterwards would wipe that out.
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
  // Slots are erased only after the loop, which walks by index, and a slot still marked as running
  // is kept.
  if (anyGone) std::erase_if(routines_, [](const auto& s) { return !s->root && !s->running; });
}

// ---- delayed calls -------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component* owner, std::string_view method, float delay, float repeat) {
  // The name is checked when the call is scheduled, and methods with parameters are refused,
  // because RunInvokes passes no arguments.
  const MethodInfo* m = owner->Type().FindMethod(method);
  if (!m || !m->args.empty()) {
    Log::Error("Invoke: " + owner->Type().name + " has no registered method \"" + std::string(method) +
               "\" without arguments");
    return;
  }
  invokes_.push_back(InvokeEntry{Handle<Component>(owner), std::string(method), gameTime_ + delay, repeat, false});
}

// Entries are only marked, never erased here, so a method called by RunInvokes can cancel calls
// without shifting the list under that loop. An empty method name matches every call of the owner.
void Engine::CancelInvokes(Component* owner, std::string_view method) {
  for (auto& e : invokes_)
    if (e.target.Get() == owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view method) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.target.Get() == owner && (method.empty() || e.method == method)) return true;
  return false;
}

// Makes each due call at most once per pass; calls scheduled meanwhile lie beyond the saved count
// and wait for the next pass.
void Engine::RunInvokes() {
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* c = invokes_[i].target.Get();
    if (!c || c->marked_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (gameTime_ < invokes_[i].due - kTimeEpsilon) continue;
    // The entry is updated before the call, so a cancel made inside the method holds. The next
    // time counts from the due time, not from now: due at 12 with a repeat of 0.5 and run at 12.3,
    // it is next due at 12.5. A repeat of 0 or less means a single call.
    if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
    else invokes_[i].cancelled = true;
    const MethodInfo* m = c->Type().FindMethod(invokes_[i].method);
    m->invoke(c, {});  // may schedule more: invokes_ can grow, so index again after
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

}  // namespace engine
