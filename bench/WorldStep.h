// The yardstick for a gameplay frame: one step of the engine's own Box2D world on its own, so a
// report says how much the engine adds around the physics.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace benchworld {

using Clock = std::chrono::steady_clock;

struct Pairs {
  double frameSeconds = 0;  // median of the frames
  double stepSeconds = 0;   // median of the bare steps
  bool oneStepEach = true;  // every frame was exactly one physics step, as a bare step is
};

inline double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

// Alternates `samples` times: `prepare` (the scene as the measured frame has it), one engine
// frame, then one step of the engine's world alone with the engine's iteration counts. Each pair
// runs back to back, and medians are taken, so that a shared machine's load and a preempted sample
// weigh on both sides alike. The engine's contact listener stays on: Box2D works exactly as it does
// inside the frame.
template <class Prepare>
Pairs MeasurePairs(engine::Engine& e, int64_t samples, Prepare&& prepare) {
  Pairs out;
  engine::PhysicsModule* physics = engine::PhysicsModule::Find();
  if (!physics || samples <= 0) return out;
  std::vector<double> frames, steps;
  frames.reserve(static_cast<size_t>(samples));
  steps.reserve(static_cast<size_t>(samples));
  for (int64_t i = 0; i < samples; ++i) {
    prepare();
    const int64_t before = e.physicsStepCount();
    auto t0 = Clock::now();
    e.Frame(engine::Engine::kFixedDeltaTime);
    auto t1 = Clock::now();
    if (e.physicsStepCount() - before != 1) out.oneStepEach = false;
    b2World& world = physics->world();
    auto t2 = Clock::now();
    world.Step(engine::Engine::kFixedDeltaTime, std::max(1, physics->velocityIterations),
               std::max(1, physics->positionIterations));
    auto t3 = Clock::now();
    frames.push_back(std::chrono::duration<double>(t1 - t0).count());
    steps.push_back(std::chrono::duration<double>(t3 - t2).count());
  }
  out.frameSeconds = Median(frames);
  out.stepSeconds = Median(steps);
  return out;
}

// As many pairs as the benchmark ran frames, within reason.
inline int64_t PairSamples(const benchmark::State& state) { return std::clamp<int64_t>(state.iterations(), 1, 20000); }

// The counters every frame benchmark reports: the bare step and the frame beside it in
// microseconds, and the frame as a multiple of the step.
inline void Report(benchmark::State& state, const Pairs& p) {
  state.counters["box2d_step_us"] = p.stepSeconds * 1e6;
  state.counters["frame_us"] = p.frameSeconds * 1e6;
  state.counters["x_box2d"] = p.stepSeconds > 0 ? p.frameSeconds / p.stepSeconds : 0;
}

}  // namespace benchworld
