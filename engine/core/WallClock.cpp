#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>

namespace engine::WallClock {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double (*g_realTime)() = &SteadySeconds;
bool g_set = false;
DateTime g_start;
double g_realAtSet = 0;
double g_advanced = 0;

}  // namespace

DateTime Now() {
  // Keep the whole sum in double until the end so fractions of frames add up before truncation.
  const double base =
      g_set ? static_cast<double>(g_start.epochSeconds) + (g_realTime() - g_realAtSet) : SystemSeconds();
  return DateTime{static_cast<int64_t>(std::floor(base + g_advanced))};
}

void UseSystem() {
  g_set = false;
  g_advanced = 0;
}

void Set(DateTime start) {
  g_set = true;
  g_start = start;
  g_realAtSet = g_realTime();
  g_advanced = 0;
}

void Advance(double seconds) { g_advanced += seconds; }

void SetRealTimeSource(double (*simulatedRealSeconds)()) {
  auto* next = simulatedRealSeconds ? simulatedRealSeconds : &SteadySeconds;
  if (g_set) {
    // Keep the reading continuous: what the old source ran counts as moved time.
    g_advanced += g_realTime() - g_realAtSet;
    g_realAtSet = next();
  }
  g_realTime = next;
}

}  // namespace engine::WallClock
