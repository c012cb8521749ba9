// Internal: the engine's record of one running routine.
#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>

namespace engine {

class Component;

struct RoutineSlot {
  RoutineId id;
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost nested routine, the one that waits
  WaitKind wait = WaitKind::None;
  double until = 0;              // game or real seconds
  int64_t notBeforeFrame = 0;    // frame waits never resume in the frame they began
  int64_t notBeforeStep = 0;
  std::function<bool()> condition;
  bool running = false;
  bool killed = false;
  bool finished = false;
};

}  // namespace engine
