/*
 * Passes a component's requests for enabling, routines and delayed calls to the current engine,
 * which keeps the lists behind them and calls back from its frame.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the engine is told, because SetComponentEnabled reads the flag again after
  // Awake. Without an engine only the flag changes.
  enabled_ = on;
  if (Engine::HasCurrent()) Engine::Current().SetComponentEnabled(this, on);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
  return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { Engine::Current().StopRoutine(this, id); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this); }

void Component::Invoke(std::string_view method, float delaySeconds) {
  // A repeat of -1 means a single call, since RunInvokes reschedules only when repeat is above
  // zero.
  Engine::Current().ScheduleInvoke(this, method, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  Engine::Current().ScheduleInvoke(this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) { Engine::Current().CancelInvokes(this, method); }
// The empty name matches every method of this component.
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Engine::Current().IsInvoking(this, method); }

}  // namespace engine
