// Level loading: parsing and creating a level template of 300 objects, the heaviest shipped level of
// each mode (rigs and all), and a retry (a fresh copy of the hidden master playfield).
#include "bench/BenchLevels.h"
#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/PrefStore.h"
#include "game/level/GameController.h"
#include "game/level/LevelManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// A playfield of 300 objects in groups, with events between them, as a busy level has.
std::string BigLevel() {
  std::string dynamic, statics;
  for (int i = 0; i < 296; ++i) {
    std::string obj = R"({"name": "Prop)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 17) + ", " +
                      std::to_string(i / 17) + R"(, 0], "rotation": 15, "scale": [1, 1],
      "components": [{"type": "Image", "sprite": "art/icon_coin.png", "color": "#FFC93C"},
                     {"type": "CanvasGroup", "alpha": 0.5}]})";
    (i % 2 ? dynamic : statics) += (i < 2 ? "" : ", ") + obj;
  }
  return R"({"objects": [{"name": "Level", "components": [{"type": "BrainQuizLevelMap", "finishStr": "done"}], "children": [
    {"name": "Playfield", "children": [
      {"name": "Dynamic", "children": [)" + dynamic + R"(]},
      {"name": "Static", "children": [)" + statics + R"(, {"name": "WinLose", "components": [{"type": "WinLoseController",
          "winAction": [{"target": "Level/Playfield/Static/Prop0", "call": "GameObject.SetActive", "args": [false]}]}]}]}]},
    {"name": "Tut"}]}]})";
}

struct Fixture {
  std::string dir = (std::filesystem::temp_directory_path() / "filch-bench-level").string();
  std::unique_ptr<engine::PrefStore> store = engine::MakeMemoryPrefStore();
  Fixture() {
    std::filesystem::create_directories(dir + "/levels/Mode0");
    std::ofstream(dir + "/levels/Mode0/Level 1.json") << BigLevel();
    engine::SetPrefs(store.get());
  }
  ~Fixture() {
    engine::SetPrefs(nullptr);
    std::filesystem::remove_all(dir);
  }
};

// The whole load as a first visit pays it: read, parse, build the template, create the level.
void LoadAndCreate(benchmark::State& state, engine::Engine& e, const std::string& rel) {
  engine::GameObject* parent = e.CreateGameObject("Levels");
  for (auto _ : state) {
    nlohmann::json doc;
    std::string error;
    engine::SceneLoader::ReadJsonFile(e.AssetPathOf(rel), rel, doc, error);
    engine::Scene staging("staging", -1);
    auto r = engine::SceneLoader::Build(doc, rel, staging);
    if (!r.ok()) {
      state.SkipWithError(r.errors.front().c_str());
      break;
    }
    engine::GameObject* level = e.Instantiate(r.roots.front(), parent);
    benchmark::DoNotOptimize(level);
    state.PauseTiming();
    for (engine::GameObject* g : r.roots) delete g;
    e.Destroy(level);
    e.Frame(1.0 / 60);
    state.ResumeTiming();
  }
}

void BM_LoadAndCreateLevelOf300Objects(benchmark::State& state) {
  Fixture f;
  engine::Engine e;
  e.assetsDir = f.dir;
  LoadAndCreate(state, e, "levels/Mode0/Level 1.json");
}
BENCHMARK(BM_LoadAndCreateLevelOf300Objects)->Unit(benchmark::kMicrosecond);

// The shipped level with the most content, read, built and created as its first visit does.
void BM_LoadAndCreateHeaviestLevel(benchmark::State& state, const char* mode) {
  std::unique_ptr<engine::PrefStore> store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Engine e;
  e.assetsDir = FILCH_ASSETS_DIR;
  std::string name;
  if (!benchlevels::HeaviestLevel(mode, &name)) state.SkipWithError("no level");
  LoadAndCreate(state, e, std::string("levels/") + mode + "/" + name + ".json");
  state.SetLabel(name);
  engine::SetPrefs(nullptr);
}
BENCHMARK_CAPTURE(BM_LoadAndCreateHeaviestLevel, hand, "Mode0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadAndCreateHeaviestLevel, rope, "Mode1")->Unit(benchmark::kMicrosecond);

void BM_RetryLevelOf300Objects(benchmark::State& state) {
  Fixture f;
  engine::Engine e;
  e.assetsDir = f.dir;
  auto* lm = e.CreateGameObject("Levels")->AddComponent<game::LevelManager>();
  lm->totalLevels = {1, 0, 0, 0};
  if (!lm->SetUp(1, 0)) state.SkipWithError("level did not load");
  for (auto _ : state) {
    lm->SetUp(1, 0);  // the same pair again: a fresh copy of the master playfield
    state.PauseTiming();
    e.Frame(1.0 / 60);  // the old copy goes at the end of the frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RetryLevelOf300Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

FILCH_BENCHMARK_MAIN()
