// Physics: a level-sized pile of bodies stepped with a few ray casts per step, the arm's edge
// rebuilt every step, and single queries against the pile.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Casts a fan of rays every physics step, as the hand does once per frame while dragged.
class RayFan : public engine::Component {
  FILCH_COMPONENT(RayFan, engine::Component)
 public:
  int32_t rays = 4;
  int64_t hits = 0;
  void FixedUpdate() override {
    for (int i = 0; i < rays; ++i) {
      float a = static_cast<float>(i) / static_cast<float>(rays) * engine::kPi;
      if (engine::Physics2D::Raycast({0, 8}, {std::cos(a), -std::sin(a)}, 20)) ++hits;
    }
  }
};
void RayFan::Reflect(engine::TypeBuilder<RayFan>& t) { t.Field("rays", &RayFan::rays); }
FILCH_REGISTER(RayFan)

// A walled box of `count` bodies, alternately boxes and circles, with a water trigger. They never
// sleep, so every step pays for all of them (the worst case, and a steady one to measure).
void BuildPile(engine::Engine& e, int count) {
  auto wall = [&e](engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject* g = e.CreateGameObject("Wall");
    g->transform().localPosition = {at, 0};
    g->AddComponent<engine::BoxCollider2D>()->size = size;
  };
  wall({0, -0.5f}, {12, 1});
  wall({-6, 5}, {1, 10});
  wall({6, 5}, {1, 10});
  engine::GameObject* water = e.CreateGameObject("Water");
  water->transform().localPosition = {0, 2, 0};
  auto* w = water->AddComponent<engine::BoxCollider2D>();
  w->size = {11, 3};
  w->isTrigger = true;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* g = e.CreateGameObject("Block");
    g->transform().localPosition = {-4.5f + static_cast<float>(i % 10), 1 + static_cast<float>(i / 10) * 1.1f, 0};
    g->AddComponent<engine::Rigidbody2D>()->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
    if (i % 2) g->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
    else g->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
  }
}

void BM_StepHundredBodiesWithRays(benchmark::State& state) {
  engine::Engine e;
  BuildPile(e, static_cast<int>(state.range(0)));
  auto* fan = e.CreateGameObject("Fan")->AddComponent<RayFan>();
  e.Frame(0);
  for (int i = 0; i < 300; ++i) e.Frame(0.02);  // let the pile settle
  for (auto _ : state) e.Frame(0.02);
  state.counters["pairs"] = static_cast<double>(engine::PhysicsModule::Find()->touchingPairCount());
  benchmark::DoNotOptimize(fan->hits);
}
BENCHMARK(BM_StepHundredBodiesWithRays)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ArmEdgeRebuiltEveryStep(benchmark::State& state) {
  engine::Engine e;
  BuildPile(e, 20);
  engine::GameObject* arm = e.CreateGameObject("Arm");
  auto* edge = arm->AddComponent<engine::EdgeCollider2D>();
  const int points = static_cast<int>(state.range(0));
  std::vector<engine::Vec2> line(static_cast<size_t>(points));
  e.Frame(0);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (int i = 0; i < points; ++i)
      line[static_cast<size_t>(i)] = {-5 + 10.0f * static_cast<float>(i) / static_cast<float>(points),
                                      20 + std::sin(t + static_cast<float>(i))};
    edge->SetPoints(line);
    e.Frame(0.02);
  }
}
BENCHMARK(BM_ArmEdgeRebuiltEveryStep)->Arg(2)->Arg(120)->Unit(benchmark::kMicrosecond);

void BM_QueriesAgainstThePile(benchmark::State& state) {
  engine::Engine e;
  BuildPile(e, 100);
  e.Frame(0);
  for (int i = 0; i < 300; ++i) e.Frame(0.02);
  int64_t found = 0;
  for (auto _ : state) {
    if (engine::Physics2D::Raycast({-5.5f, 1}, {1, 0.1f}, 20)) ++found;
    if (engine::Physics2D::OverlapCircle({0, 2}, 1)) ++found;
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_QueriesAgainstThePile)->Unit(benchmark::kMicrosecond);

// One object carrying `count` small circles on a dynamic body (a bead curtain, a pile of coins
// as one prop), loaded from a scene file: the load, the first frame, which builds every fixture,
// and the unload must cost in step with the count.
void BM_ManyCollidersOnOneObject(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  nlohmann::json components = nlohmann::json::array({{{"type", "Rigidbody2D"}}});
  for (int i = 0; i < count; ++i)
    components.push_back({{"type", "CircleCollider2D"},
                          {"radius", 0.1},
                          {"offset", {static_cast<double>(i % 50) * 0.3, static_cast<double>(i / 50) * 0.3}}});
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("filch_bench_colliders_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/Curtain.json")
      << nlohmann::json{{"objects", {{{"name", "Curtain"}, {"components", components}}}}}.dump();
  for (auto _ : state) {
    auto e = std::make_unique<engine::Engine>();
    e->assetsDir = dir.string();
    e->SetBuildScenes({"scenes/Curtain.json"});
    if (!e->LoadScene(0)) state.SkipWithError("the scene did not load");
    e->Frame(0);
    e->Frame(0.02);
    e.reset();
  }
  std::filesystem::remove_all(dir);
  state.SetComplexityN(count);
}
BENCHMARK(BM_ManyCollidersOnOneObject)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

FILCH_BENCHMARK_MAIN()
