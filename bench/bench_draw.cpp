// Drawing layer: one frame of a busy scene with the software back end at the reference
// resolution (1080x1920): 2,000 sprites of a few textures on every sorting layer, 20 text
// labels drawn as quads from textures made once.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawModule.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times drawing on a scene made from scratch. DrawScene writes small PNGs and a scene holding just
// a camera into a temporary folder, loads that scene, adds sprites from a seeded generator and
// registers an overlay pass for the labels. The benchmarks that need a scene create it first;
// BM_DrawFrame then hands its own SoftwareRenderer to the scene's DrawModule. Order matters: the
// files must exist before the scene loads, and the pass must be removed before the labels it reads
// are gone.
struct Art {
  const char* name;
  int w, h;
  bool round;
};
// Sizes like the game's props at 100 pixels per unit.
const Art kArt[] = {{"coin.png", 64, 64, true}, {"crate.png", 96, 96, false}, {"post.png", 80, 80, true},
                    {"plank.png", 160, 40, false}};

void WriteArt(const std::string& dir) {
  std::filesystem::create_directories(dir + "/art");
  for (const Art& a : kArt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.w, a.h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        // Rows are stepped by pitch, as SDL may pad a row beyond w * 4 bytes.
        uint8_t* p = px + y * s->pitch + x * 4;
        // Pixel centres mapped to -0.5..0.5, so the circle has radius 0.5 and its square is 0.25.
        // In the 64x64 coin, pixel (0, 0) gives about 0.242 + 0.242 = 0.484 and is transparent.
        float dx = (x + 0.5f) / a.w - 0.5f, dy = (y + 0.5f) / a.h - 0.5f;
        bool in = !a.round || dx * dx + dy * dy < 0.25f;
        // The cast wraps at 256: in the 160-wide plank, x = 72 gives 40 + 216 = 256, stored as 0,
        // so the gradient starts again there.
        p[0] = static_cast<uint8_t>(40 + x * 3);
        p[1] = static_cast<uint8_t>(90 + y * 2);
        p[2] = 160;
        p[3] = in ? 255 : 0;
      }
    IMG_SavePNG(s, (dir + "/art/" + a.name).c_str());
    SDL_FreeSurface(s);
  }
}

const char* kLabels[] = {"LEVEL 12", "Steal the diamond!", "Lives", "04:07", "Cấp độ 7", "Уровень 3", "स्तर 5",
                         "المستوى 12", "ダイヤを盗め！", "레벨 9", "偷走钻石", "x2 REWARD", "OK", "SKIP", "HINT",
                         "1,250", "SHOP", "DAILY GIFT", "SETTINGS", "NEXT"};

class DrawScene {
 public:
  explicit DrawScene(int rotatedPercent) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // The process id keeps two runs at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("filch-bench-draw-" + std::to_string(::getpid()));
    WriteArt(dir_.string());
    engine_.assetsDir = dir_.string();
    engine_.SetBuildScenes({"scenes/Bench.json"});
    std::filesystem::create_directories(dir_ / "scenes");
    FILE* f = std::fopen((dir_ / "scenes/Bench.json").c_str(), "w");
    std::fputs(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "orthographicSize": 9.6}]}]})", f);
    std::fclose(f);
    std::string error;
    if (!engine_.LoadScene(0, &error)) std::fprintf(stderr, "%s\n", error.c_str());

    // A fixed seed gives the same sprites on every run with the same rotatedPercent, so timings
    // can be compared.
    engine::Random rng(7);
    const char* layers[] = {"Background", "Default", "Foreground", "Effects"};
    for (int i = 0; i < 2000; ++i) {
      engine::GameObject* g = engine_.CreateGameObject("Sprite" + std::to_string(i));
      // The ranges fill the camera's view: 9.6 is its orthographicSize, and 9.6 * 1080 / 1920 =
      // 5.4 is the half width.
      g->transform().localPosition = {rng.Range(-5.4f, 5.4f), rng.Range(-9.6f, 9.6f), 0};
      // A turned sprite takes one more number from rng, so the sprites after it differ from those
      // of a run with another percentage. At 0 none is turned.
      if (rng.Range(0, 100) < rotatedPercent) g->transform().localRotation = rng.Range(0.0f, 360.0f);
      auto* sr = g->AddComponent<engine::SpriteRenderer>();
      // The index must stay within 0 to 3; kArt and layers both have four entries.
      sr->sprite = {std::string("art/") + kArt[rng.Range(0, 4)].name};
      sr->SetSortingLayerName(layers[rng.Range(0, 4)]);
      sr->sortingOrder = rng.Range(-10, 10);
      if (rng.Range(0, 4) == 0) sr->color = {1, 0.8f, 0.6f, 1};
    }

    fonts_.Init(FILCH_ASSETS_DIR);
    engine::TextRenderer text(fonts_);
    for (const char* label : kLabels) {
      engine::TextStyle style;
      style.size = 48;
      engine::RenderedText r = text.RenderText(style, label, 0);
      // Ownership moves from the rendered text to the shared pointer, which frees the surface with
      // SDL_FreeSurface. A label without a surface is left out, which labelCount() later reveals.
      if (r.surface) labels_.push_back({std::shared_ptr<SDL_Surface>(r.surface.release(), SDL_FreeSurface), nullptr});
    }
    // The pass holds a raw this, so the scene must stay at its address until the destructor
    // removes the pass.
    pass_ = engine::DrawModule::AddOverlayPass(0, [this](engine::Renderer& r, const engine::PixelRect& vp) {
      engine::GeometryBatch batch(r);
      for (size_t i = 0; i < labels_.size(); ++i) {
        Label& l = labels_[i];
        // Made on the first draw and reused after that; a different renderer gets a texture of its
        // own, as the old one belongs to another owner.
        if (!l.texture || l.texture->owner != &r) l.texture = r.CreateTexture(l.surface.get());
        // Two columns 520 apart and rows 180 apart. Label 5 lands in column 1, row 2, at (560,
        // 420) from the viewport's corner; the last of 20 starts at y = 1680, still within 1920.
        float x = static_cast<float>(vp.x + 40 + (i % 2) * 520), y = static_cast<float>(vp.y + 60 + (i / 2) * 180);
        float w = static_cast<float>(l.texture->width), h = static_cast<float>(l.texture->height);
        const engine::Vec2 c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        batch.AddQuad(l.texture.get(), c, engine::Color::White());
      }
    });
  }
  ~DrawScene() {
    // The members are destroyed after this body, so the pass is gone before labels_ is.
    engine::DrawModule::RemoveOverlayPass(pass_);
    std::error_code ec;
    // The error_code form reports a failed delete through ec and does not throw out of the
    // destructor.
    std::filesystem::remove_all(dir_, ec);
  }

  engine::DrawModule& draw() { return draw_; }
  size_t labelCount() const { return labels_.size(); }

 private:
  struct Label {
    // Kept after the texture is made, so that the texture can be made again for another renderer.
    std::shared_ptr<SDL_Surface> surface;
    std::shared_ptr<engine::Texture> texture;
  };
  std::filesystem::path dir_;
  engine::Engine engine_;
  // Built from engine_, so it must be declared after it; it is then also destroyed first.
  engine::DrawModule draw_{engine_};
  engine::FontLibrary fonts_;
  std::vector<Label> labels_;
  int pass_ = 0;
};

// The whole frame: clear, sort, 2,000 sprites, 20 labels.
void BM_DrawFrame(benchmark::State& state) {
  DrawScene scene(static_cast<int>(state.range(0)));
  engine::SoftwareRenderer out(1080, 1920);
  if (state.range(1) > 0) out.SetThreads(static_cast<int>(state.range(1)));  // 0: one per core
  scene.draw().DrawFrame(out);  // textures load on the first frame
  // Labels that failed to render would make the frame cheaper without a sign of it, so the run is
  // marked as failed.
  if (scene.labelCount() != 20) state.SkipWithError("labels did not render");
  for (auto _ : state) scene.draw().DrawFrame(out);
  state.SetItemsProcessed(state.iterations() * 2000);
}
// Upright sprites (the common case), then a tenth of them turned; on one thread, eight, and
// the default (one per core, at most 16).
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"turned%", "threads"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({0, 0})
    ->Args({10, 1})
    ->Args({10, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Only the clear: the floor under every software frame.
void BM_ClearOnly(benchmark::State& state) {
  engine::SoftwareRenderer out(1080, 1920);
  out.SetThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    out.BeginFrame({0.2f, 0.3f, 0.4f, 1});
    out.EndFrame();
  }
}
BENCHMARK(BM_ClearOnly)->ArgName("threads")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// Collecting and sorting the 2,000 without drawing them.
void BM_CollectAndSort(benchmark::State& state) {
  DrawScene scene(0);
  // The camera comes from the scene file, so the DrawScene above must exist first although its
  // DrawModule is not used here.
  engine::Camera* cam = engine::Camera::main();
  for (auto _ : state) benchmark::DoNotOptimize(engine::DrawModule::CollectDrawables(*cam).size());
}
BENCHMARK(BM_CollectAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace

// Leaves the log level alone, unlike FILCH_BENCHMARK_MAIN; DrawScene's constructor sets it for the
// benchmarks that build a scene.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
