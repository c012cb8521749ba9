// Animation: one frame of many looping animators (a level full of sparkles and swinging lamps),
// and one frame of many running tweens.
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Steps the engine by a fixed 1/60 per pass, so the work does not depend on real time. The
// animator run goes through disk: WriteClip puts a JSON clip in a temporary folder, which becomes
// assetsDir, and each object names the clip by its relative path. The tween run builds its load in
// code and needs no assets. Both run one frame before timing starts, which keeps first-frame work
// out of the result.
class Sparkle : public engine::Component {
  FILCH_COMPONENT(Sparkle, engine::Component)
 public:
  int32_t twinkles = 0;
  void Twinkle() { ++twinkles; }
};
// The name given here must match the "call" of the clip's event, which is plain text in the JSON.
void Sparkle::Reflect(engine::TypeBuilder<Sparkle>& t) { t.Method("Twinkle", &Sparkle::Twinkle); }
FILCH_REGISTER(Sparkle)

// A scratch assets folder holding one looping clip: a bob, a pulse, a swing and a fade, with an
// event per pass.
std::string WriteClip() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/filch-bench-anim-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::filesystem::create_directories(dir + "/anim");
  std::ofstream(dir + "/anim/sparkle.json") << R"({"length": 1.2, "loop": true, "curves": [
    {"property": "position.y", "interpolation": "smooth", "keys": [[0, 0], [0.6, 0.3], [1.2, 0]]},
    {"property": "scale", "interpolation": "smooth", "keys": [[0, 1], [0.3, 1.2], [0.6, 1], [1.2, 1]]},
    {"path": "Glow", "property": "rotation", "keys": [[0, -15], [0.6, 15], [1.2, -15]]},
    {"path": "Glow", "property": "alpha", "keys": [[0, 0.4], [0.6, 1], [1.2, 0.4]]}],
    "events": [{"time": 0.6, "call": "Twinkle"}]})";
  return dir;
}

void BM_FrameOf500LoopingAnimators(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  std::string dir = WriteClip();
  {
    engine::Engine e;
    e.assetsDir = dir;
    for (int i = 0; i < 500; ++i) {
      engine::GameObject* g = e.CreateGameObject("Sparkle" + std::to_string(i));
      // Kept inactive until the child, the components and the clip path are in place, so the
      // object is complete when it is activated.
      g->SetActive(false);
      // Two of the clip's curves have the path "Glow", so the child must carry that name; the
      // CanvasGroup is there for the alpha curve.
      e.CreateGameObject("Glow", g)->AddComponent<engine::CanvasGroup>();
      g->AddComponent<Sparkle>();
      g->AddComponent<engine::Animator>()->clip = {"anim/sparkle.json"};
      g->SetActive(true);
    }
    e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 500);  // animators advanced
  }
  // The inner scope has already destroyed the engine here, so the folder goes only after its user.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameOf500LoopingAnimators)->Unit(benchmark::kMicrosecond);

void BM_FrameOf2000Tweens(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine e;
  float sink = 0;
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject* g = e.CreateGameObject("Coin" + std::to_string(i));
    // At 1/60 a frame, a length of 1e6 takes 60 million frames, so the tweens keep running
    // throughout. Two per object make the 2,000.
    engine::Tween::Move(g, {static_cast<float>(i), 5, 0}, 1e6f).SetEase(engine::Ease::OutBack);
    engine::Tween::Float(0, 1, 1e6f, [&sink](float v) { sink += v; }, g).SetEase(engine::Ease::InOutSine);
  }
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * 2000);  // tweens advanced
}
BENCHMARK(BM_FrameOf2000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
