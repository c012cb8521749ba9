/*
 * Moves control between nested coroutines and hands their waits to the engine. Awaiting a routine
 * passes the parent's slot down, makes the child the slot's leaf and jumps into it; when the child
 * ends, the final awaiter makes the parent the leaf again and resumes it. Each wait marks its own
 * coroutine as the leaf and records what to wait for, so the root's slot must be set before it
 * first runs.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineSlot.h"

#include <exception>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // This object owns its frame, so the old one is destroyed before the handle is replaced. The
    // self check keeps a self-move from destroying the frame it should keep.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.slot = parent.promise().slot;
  child.continuation = parent;
  if (child.slot) child.slot->leaf = handle_;
  return handle_;  // start the nested routine now; it hands control back when it ends
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.slot) p.slot->leaf = p.continuation;
    return p.continuation;
  }
  // No continuation means this is the root: flag the slot and return control to whoever resumed
  // the chain.
  if (p.slot) p.slot->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() const noexcept {
  // Game flows use no exceptions; one escaping a routine is a programming error.
  Log::Error("an exception escaped a timed routine");
  std::terminate();
}

namespace {
RoutineSlot* SlotOf(Routine::Handle h) {
  RoutineSlot* slot = h.promise().slot;
  if (slot) slot->leaf = h;
  return slot;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineSlot* s = SlotOf(h)) Engine::Current().RecordWait(s, WaitKind::GameSeconds, seconds, {});
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineSlot* s = SlotOf(h)) Engine::Current().RecordWait(s, WaitKind::RealSeconds, seconds, {});
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineSlot* s = SlotOf(h)) Engine::Current().RecordWait(s, WaitKind::Frame, 0, {});
}

void NextPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineSlot* s = SlotOf(h)) Engine::Current().RecordWait(s, WaitKind::PhysicsStep, 0, {});
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineSlot* s = SlotOf(h)) Engine::Current().RecordWait(s, WaitKind::Until, 0, condition);
}

}  // namespace engine
