// Engine core: cloning a level-sized subtree, and resuming many suspended routines in one frame.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a load through ordinary engine calls and times one operation on it per pass. For cloning,
// BuildTree makes an inactive master whose props hold handles and event handlers to siblings, so a
// copy involves references as well as plain values. For routines, a single Waiter owns 10,000
// coroutines, and its counter lets the run fail if they were not resumed.
class BenchProp : public engine::Component {
  FILCH_COMPONENT(BenchProp, engine::Component)
 public:
  float speed = 1;
  int32_t hits = 0;
  std::string label = "prop";
  engine::Vec3 target;
  engine::Handle<engine::GameObject> partner;
  engine::SceneEvent onHit;
  void Hit() { ++hits; }
};
void BenchProp::Reflect(engine::TypeBuilder<BenchProp>& t) {
  t.Field("speed", &BenchProp::speed)
      .Field("hits", &BenchProp::hits)
      .Field("label", &BenchProp::label)
      .Field("target", &BenchProp::target)
      .Field("partner", &BenchProp::partner)
      .Field("onHit", &BenchProp::onHit)
      .Method("Hit", &BenchProp::Hit);
}
FILCH_REGISTER(BenchProp)

class Waiter : public engine::Component {
  FILCH_COMPONENT(Waiter, engine::Component)
 public:
  int64_t resumed = 0;
  engine::Routine Loop() {
    // Never returns, so a routine started once is there to be resumed in later frames and the load
    // stays constant.
    while (true) {
      co_await engine::NextFrame{};
      ++resumed;
    }
  }
};
void Waiter::Reflect(engine::TypeBuilder<Waiter>&) {}
FILCH_REGISTER(Waiter)

// A level-like tree: 500 objects in groups of ten, each prop pointing at a sibling and calling it.
engine::GameObject* BuildTree(engine::Engine& e) {
  engine::GameObject* root = e.CreateGameObject("Level");
  root->SetActive(false);  // a master copy is kept inactive
  engine::GameObject* group = nullptr;
  engine::GameObject* previous = nullptr;
  for (int i = 1; i < 500; ++i) {
    // Values 1, 11, ... 491 make 50 groups and the other 449 make props; with the root that is 500
    // objects. A group is followed by nine props, the last one by eight (492 to 499).
    if (i % 10 == 1) {
      group = e.CreateGameObject("Group" + std::to_string(i), root);
      // Forgetting the last prop keeps links inside a group: the first prop of each group has no
      // partner and no handler.
      previous = nullptr;
      continue;
    }
    engine::GameObject* g = e.CreateGameObject("Prop" + std::to_string(i), group);
    auto* p = g->AddComponent<BenchProp>();
    p->target = {static_cast<float>(i), 2, 0};
    if (previous) {
      p->partner = previous;
      engine::SceneEventHandler h;
      h.kind = engine::SceneEventHandler::Kind::Call;
      h.target = previous->GetComponent<BenchProp>()->Id();
      // Found by its registered name, so Hit must stay in BenchProp::Reflect under the same
      // string.
      h.method = engine::TypeOf<BenchProp>().FindMethod("Hit");
      p->onHit.handlers.push_back(h);
    }
    previous = g;
  }
  return root;
}

void BM_Clone500ObjectSubtree(benchmark::State& state) {
  engine::Engine e;
  engine::GameObject* master = BuildTree(e);
  engine::GameObject* holder = e.CreateGameObject("Holder");
  for (auto _ : state) {
    engine::GameObject* copy = e.Instantiate(master, holder);
    benchmark::DoNotOptimize(copy);
    // Removing the copy is not part of the measurement. The frame after Destroy lets the engine
    // finish the removal, so copies do not pile up under the holder from pass to pass.
    state.PauseTiming();
    e.Destroy(copy);
    e.Frame(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["objects"] = 500;
}
BENCHMARK(BM_Clone500ObjectSubtree)->Unit(benchmark::kMicrosecond);

void BM_Resume10000RoutinesInOneFrame(benchmark::State& state) {
  engine::Engine e;
  auto* w = e.CreateGameObject("W")->AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) w->StartCoroutine(w->Loop());
  // An untimed frame first, so that starting the routines is not counted with resuming them.
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  state.counters["routines"] = 10000;
  // The counter is shared by all the routines, so one full round adds 10,000; a lower total means
  // that not even one round was completed.
  if (w->resumed < 10000) state.SkipWithError("routines did not resume");
}
BENCHMARK(BM_Resume10000RoutinesInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

FILCH_BENCHMARK_MAIN()
