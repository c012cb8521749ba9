// The device wall clock as the game sees it. Tests and scripts set it and move it; a set clock
// then runs on with simulated real time, so a headless run sees the clock advance frame by frame.
#pragma once

#include "engine/core/DateTime.h"

namespace engine::WallClock {

// The current moment, truncated to whole seconds.
DateTime Now();
// Back to the system clock; forgets earlier moves.
void UseSystem();
// From now on the clock reads `start` plus the simulated real time elapsed since this call.
void Set(DateTime start);
// Moves the clock by `seconds` (negative moves it back), on top of whatever drives it.
void Advance(double seconds);
// The engine installs its simulated real-time clock here (nullptr: the system steady clock).
void SetRealTimeSource(double (*simulatedRealSeconds)());

}  // namespace engine::WallClock
