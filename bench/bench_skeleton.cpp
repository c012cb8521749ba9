// Skeletons: one frame of 20 thieves, each advancing its tracks (crossfading now and then),
// posing its bones and building its triangles.
#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSkeletons = 20;

void BM_UpdateAndBuild20Thieves(benchmark::State& state) {
  engine::Engine e;
  e.assetsDir = FILCH_ASSETS_DIR;
  std::vector<engine::SkeletonAnimation*> thieves;
  const char* anims[] = {"idle", "stealing", "win", "fly"};
  for (int i = 0; i < kSkeletons; ++i) {
    engine::GameObject* go = e.CreateGameObject("Thief" + std::to_string(i));
    // Inactive while the components are added and their fields set, so activation finds the
    // skeleton path and the animation name already filled in.
    go->SetActive(false);
    auto* a = go->AddComponent<engine::SkeletonAnimation>();
    a->skeletonData = {"skeletons/thief.json"};
    a->animationName = anims[i % 4];
    go->AddComponent<engine::SkeletonRenderer>();
    go->transform().localPosition = {static_cast<float>(i % 5), static_cast<float>(i / 5), 0};
    go->SetActive(true);
    thieves.push_back(a);
  }
  // All the thieves use the same file, so checking the first one speaks for the rest.
  if (!thieves.front()->valid()) {
    state.SkipWithError("skeletons/thief.json did not load");
    return;
  }
  // 100 pixels to a world unit with y turned downwards: world (1, 2) lands on pixel (640, 1300).
  engine::WorldToPixels toPixels = [](engine::Vec2 w) { return engine::Vec2{540 + w.x * 100, 1500 - w.y * 100}; };
  std::vector<engine::SkeletonBatch> batches;
  int64_t frame = 0;
  size_t vertices = 0;
  for (auto _ : state) {
    // Time comes from the frame count, not a clock, so the animation steps by 1/60 s however fast
    // the loop runs.
    e.Frame(static_cast<double>(frame) / 60);
    // Every half second of animation time one thief changes track: frame 30 puts thief 1 on "win",
    // frame 60 puts thief 2 on "idle".
    if (++frame % 30 == 0) thieves[static_cast<size_t>(frame / 30) % kSkeletons]->SetAnimation(0, anims[frame % 4], true);
    vertices = 0;
    for (auto* t : thieves) {
      t->EnsurePose();
      batches.clear();
      engine::BuildSkeletonGeometry(*t->skeleton(), toPixels, batches);
      for (const auto& b : batches) vertices += b.vertices.size();
    }
    benchmark::DoNotOptimize(vertices);
  }
  state.SetItemsProcessed(state.iterations() * kSkeletons);
  // The sum restarts in each iteration, so the counter shows the last frame's vertices, not a
  // total over the run.
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UpdateAndBuild20Thieves)->Unit(benchmark::kMicrosecond);

}  // namespace

FILCH_BENCHMARK_MAIN()
