// One frame of the heaviest shipped hand level with the arm bent around obstacles: input, the
// physics step, the wrap and unwrap checks, the arm's collider rebuilt, every component's update.
#include "bench/BenchLevels.h"
#include "bench/BenchMain.h"
#include "bench/WorldStep.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "game/level/GameController.h"
#include "game/thief/HandControll.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;


void BM_HandFrameBent(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  auto store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Engine e;
  std::string name;
  if (std::string why = benchlevels::SetUpHeaviest(e, game::GameMode::Mode0, &name); !why.empty())
    return state.SkipWithError(why.c_str());
  for (int i = 0; i < 3; ++i) e.Frame(0.02);
  auto* hand = e.FindObjectOfType<game::HandControll>();
  if (!hand) return state.SkipWithError("no hand in the level");
  state.SetLabel(name);

  // A zigzag arm: every corner refers to the first obstacle the level has, none unwraps.
  engine::GameObject* obstacle = nullptr;
  for (auto* c : e.FindObjectsOfType<engine::Collider2D>())
    if (c->gameObject()->layer == engine::LayerMask::NameToLayer("Obstacle")) obstacle = c->gameObject();
  std::vector<engine::Vec3> arm;
  for (int i = 0; i < points; ++i) arm.push_back({-2.0f + 4.0f * i / points, (i % 2) ? 0.5f : -0.5f, 0});
  auto* line = hand->line.Get();
  engine::Camera* cam = engine::Camera::main();
  engine::Vec2 finger = cam->WorldToScreenPoint(arm.back()).xy();
  e.input().Queue(0, engine::TouchAction::Down, finger);
  e.Frame(0.02);
  auto prepare = [&] {
    line->positions = arm;
    hand->Obj.assign(static_cast<size_t>(points - 2), obstacle);
    // Whatever the level did to the hand meanwhile (a falling danger stops it), it is dragging.
    hand->isBack = hand->isStop = false;
    hand->move = true;
    finger.x = finger.x > 300 ? 280 : 320;
    e.input().Queue(0, engine::TouchAction::Move, finger);
  };
  const int64_t stepsBefore = e.physicsStepCount();
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    e.Frame(0.02);  // exactly one physics step
  }
  const bool oneStepEach = e.physicsStepCount() - stepsBefore == static_cast<int64_t>(state.iterations());
  const benchworld::Pairs pairs = benchworld::MeasurePairs(e, benchworld::PairSamples(state), prepare);
  benchworld::Report(state, pairs);
  if (!oneStepEach || !pairs.oneStepEach) state.SkipWithError("a frame was not exactly one physics step");
  if (!obstacle) state.SkipWithError("the level has no obstacle to bend around");
  engine::SetPrefs(nullptr);
}
BENCHMARK(BM_HandFrameBent)->Arg(22)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

FILCH_BENCHMARK_MAIN()
