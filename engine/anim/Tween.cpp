/*
 * Fills a TweenState for each request, keeps it in a slot table and moves it along once per tick.
 * The factories add a state and get back an index and generation; the setters and Kill look that
 * pair up again through Live, so a stale handle changes nothing. Tick works out the progress,
 * Apply writes the value and Complete ends the tween. Ending only clears `live`; Sweep frees the
 * state and its slot at the end of Tick, so pointers to states hold until then.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/AnimationModule.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// ---- the handle ----------------------------------------------------------------------------------

namespace {
// A null target yields the empty handle, on which chained setters do nothing.
Tween Start(TweenState s, GameObject* target, const char* what) {
  if (!target) {
    Log::Warning(std::string("Tween::") + what + " without a target does nothing");
    return {};
  }
  s.target = Handle<GameObject>(target);
  s.bound = true;
  return EnsureAnimationModule(Engine::Current()).tweens().Add(std::move(s));
}

// Does not create the module, unlike Start. The `live` check matters because an ended tween still
// matches its generation until the next Sweep.
TweenState* Live(const Tween& t) {
  AnimationModule* m = AnimationModule::Current();
  TweenState* s = m ? m->tweens().Find(t) : nullptr;
  return s && s->live ? s : nullptr;
}

// Move, local move and scale differ only in what they drive.
Tween StartVector(TweenState::Kind kind, GameObject* target, Vec3 to, float seconds, const char* what) {
  TweenState s;
  s.kind = kind;
  s.to = to;
  s.duration = seconds;
  return Start(std::move(s), target, what);
}
}  // namespace

Tween Tween::Move(GameObject* target, Vec3 worldTo, float seconds) {
  return StartVector(TweenState::Kind::Move, target, worldTo, seconds, "Move");
}

Tween Tween::MoveLocal(GameObject* target, Vec3 localTo, float seconds) {
  return StartVector(TweenState::Kind::MoveLocal, target, localTo, seconds, "MoveLocal");
}

Tween Tween::Scale(GameObject* target, Vec3 to, float seconds) {
  return StartVector(TweenState::Kind::Scale, target, to, seconds, "Scale");
}

// Without an owner `bound` stays false, so KillAll and Drop pass the tween by.
Tween Tween::Float(float from, float to, float seconds, std::function<void(float)> set, GameObject* owner) {
  if (!set) {
    Log::Warning("Tween::Float without a setter does nothing");
    return {};
  }
  TweenState s;
  s.kind = TweenState::Kind::Float;
  s.fromValue = from;
  s.toValue = to;
  s.duration = seconds;
  s.set = std::move(set);
  if (owner) return Start(std::move(s), owner, "Float");
  return EnsureAnimationModule(Engine::Current()).tweens().Add(std::move(s));
}

int Tween::KillAll(GameObject* target, bool complete) {
  AnimationModule* m = AnimationModule::Current();
  if (!m || !target) return 0;
  return m->tweens().KillAll(target->Id(), complete);
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = Live(*this)) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenState* s = Live(*this)) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenState* s = Live(*this)) s->realTime = realTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
  if (TweenState* s = Live(*this)) s->onComplete = std::move(done);
  return *this;
}

bool Tween::IsActive() const { return Live(*this) != nullptr; }

void Tween::Kill(bool complete) {
  if (TweenState* s = Live(*this)) AnimationModule::Current()->tweens().Kill(*s, complete);
}

// ---- the table -----------------------------------------------------------------------------------

Tween TweenSystem::Add(TweenState state) {
  state.duration = std::max(0.0f, state.duration);
  // A tween made by a setter or completion call may land in a reused slot the running Tick has yet
  // to reach; unarmed, it is passed over there, and Sweep arms it for the next frame.
  state.armed = !ticking_;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].state = std::make_unique<TweenState>(std::move(state));
  return Tween(index + 1, slots_[index].generation);
}

// The first tween in slot 0 has the handle index 1, generation 1. Once it is swept the slot is at
// generation 2, and the old handle gets null.
TweenState* TweenSystem::Find(const Tween& handle) {
  if (handle.index_ == 0 || handle.index_ > slots_.size()) return nullptr;
  Slot& slot = slots_[handle.index_ - 1];
  if (slot.generation != handle.generation_) return nullptr;
  return slot.state.get();
}

void TweenSystem::Apply(TweenState& s, float eased) {
  GameObject* g = s.target.Get();
  switch (s.kind) {
    case TweenState::Kind::Move:
      if (g) g->transform().SetPosition(Vec3::Lerp(s.from, s.to, eased));
      break;
    case TweenState::Kind::MoveLocal:
      if (g) g->transform().localPosition = Vec3::Lerp(s.from, s.to, eased);
      break;
    case TweenState::Kind::Scale:
      if (g) g->transform().localScale = Vec3::Lerp(s.from, s.to, eased);
      break;
    case TweenState::Kind::Float:
      // `eased` may leave 0..1: from 0 to 10 at 1.1, the setter receives 11.
      s.set(s.fromValue + (s.toValue - s.fromValue) * eased);
      break;
  }
}

void TweenSystem::Complete(TweenState& s) {
  // Ended before the callback, so a callback that kills or restarts tweens sees it finished.
  s.live = false;
  // Applying exactly 1 lands on the end value, however far the last frame fell short or overran.
  Apply(s, 1);
  if (s.onComplete) {
    auto done = std::move(s.onComplete);
    s.onComplete = nullptr;
    done();
  }
}

// With the target gone or marked, `complete` is ignored: no end value is written and no completion
// call is made.
void TweenSystem::Kill(TweenState& s, bool complete) {
  if (!s.live) return;
  bool targetGone = s.bound && (!s.target.Get() || s.target->IsMarkedForDestruction());
  if (complete && !targetGone) {
    Complete(s);
  } else {
    s.live = false;
    s.onComplete = nullptr;
  }
}

int TweenSystem::KillAll(ObjectId target, bool complete) {
  int n = 0;
  // By index: completion calls may add tweens and grow the table.
  for (size_t i = 0; i < slots_.size(); ++i) {
    TweenState* s = slots_[i].state.get();
    if (!s || !s->live || !s->bound || s->target.Id() != target) continue;
    Kill(*s, complete);
    ++n;
  }
  return n;
}

// Only marks the tweens, so it may run in the middle of a Tick; Sweep frees them later.
void TweenSystem::Drop(ObjectId target) {
  for (auto& slot : slots_) {
    TweenState* s = slot.state.get();
    if (s && s->live && s->bound && s->target.Id() == target) {
      s->live = false;
      s->onComplete = nullptr;
    }
  }
}

size_t TweenSystem::liveCount() const {
  size_t n = 0;
  for (const auto& slot : slots_) n += slot.state && slot.state->live ? 1 : 0;
  return n;
}

void TweenSystem::Tick(float dt, float realDt) {
  ticking_ = true;
  // The slot count is fixed up front, so slots appended by callbacks wait for the next frame.
  for (size_t i = 0, n = slots_.size(); i < n; ++i) {
    TweenState* s = slots_[i].state.get();
    if (!s || !s->live || !s->armed) continue;
    if (s->bound) {
      GameObject* g = s->target.Get();
      if (!g || g->IsMarkedForDestruction()) {
        s->live = false;
        s->onComplete = nullptr;
        continue;
      }
    }
    s->elapsed += s->realTime ? realDt : dt;
    if (s->elapsed < s->delay) continue;
    if (!s->started) {
      s->started = true;
      if (GameObject* g = s->target.Get()) {
        if (s->kind == TweenState::Kind::Move) s->from = g->transform().position();
        else if (s->kind == TweenState::Kind::MoveLocal) s->from = g->transform().localPosition;
        else if (s->kind == TweenState::Kind::Scale) s->from = g->transform().localScale;
      }
    }
    // `elapsed` includes the delay: with delay 0.5, duration 2 and elapsed 1.5, run is 1.0 and
    // progress 0.5.
    double run = s->elapsed - s->delay;
    // The tolerance ends a tween whose summed frame steps fall a hair short of its duration. A
    // zero duration completes here, before the division below.
    if (s->duration <= 0 || run >= s->duration - 1e-6) {
      Complete(*s);
      continue;
    }
    // A setter may kill its own tween here; the state and the running function stay in place until
    // Sweep.
    Apply(*s, EaseValue(s->ease, static_cast<float>(run / s->duration)));
  }
  ticking_ = false;
  Sweep();
}

void TweenSystem::Sweep() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.state) continue;
    if (slot.state->live) {
      slot.state->armed = true;
      continue;
    }
    slot.state.reset();
    // Retires the handles still pointing at this slot before Add can reuse it.
    ++slot.generation;
    free_.push_back(static_cast<uint32_t>(i));
  }
}

}  // namespace engine
