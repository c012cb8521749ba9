// UI drawing: a canvas of 200 images (nine-slice sprites and plain colours) and 20 labels, laid
// out and drawn once per iteration; raycasts of the pointer over it.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "tests/engine/ui/SurfaceRenderer.h"

#include <benchmark/benchmark.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Indexed by i % 10, so each text appears on two of the 20 labels.
const char* kLabels[] = {"LEVEL 12", "Steal the diamond!", "المستوى 12", "ダイヤを盗め！", "Укради алмаз!",
                         "किताब चुराओ", "x2 <size=60>REWARD</size>", "04:07", "PLAY", "SHOP"};

// The colour is mapped through the surface's own format before filling, and the unique_ptr frees
// the surface once the PNG is written.
void WriteSprite(const std::string& path, int size, SDL_Color colour) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
  IMG_SavePNG(s.get(), path.c_str());
}

// An engine showing the benchmark canvas, with its assets in a scratch folder.
class UiScene {
 public:
  // The process id in the folder name keeps two runs at the same time from sharing, and deleting,
  // each other's files.
  UiScene() : dir_(fs::temp_directory_path() / ("filch_bench_ui_" + std::to_string(::getpid()))) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    fs::create_directories(dir_ / "art");
    fs::create_directories(dir_ / "config");
    fs::create_directories(dir_ / "scenes");
    // Fonts are linked rather than copied. The clean-up in the destructor removes the link and
    // leaves the real fonts folder alone, since remove_all does not follow symlinks.
    fs::create_directory_symlink(fs::path(FILCH_ASSETS_DIR) / "fonts", dir_ / "fonts");
    fs::copy_file(fs::path(FILCH_ASSETS_DIR) / "config/fonts.json", dir_ / "config/fonts.json");
    const SDL_Color colours[] = {{240, 220, 190, 255}, {90, 190, 90, 255}, {250, 190, 40, 255}, {120, 90, 70, 255}};
    std::string art = R"({"sprites": {)";
    for (int i = 0; i < 4; ++i) {
      const std::string name = "art/s" + std::to_string(i) + ".png";
      WriteSprite((dir_ / name).string(), 64, colours[i]);
      // A border of 20 on each side of a 64 pixel sprite leaves a centre of 24 by 24 for slicing.
      art += (i ? ", " : "") + ("\"" + name + "\": {\"border\": [20, 20, 20, 20]}");
    }
    std::ofstream(dir_ / "config/art.json") << art << "}}";

    std::string children;
    for (int i = 0; i < 200; ++i) {
      // Ten images to a row, in cells of 108 by 96 that fill 1080 by 1920. Image 37 is row 3,
      // column 7, at (756, 288); its 100 by 88 size leaves a gap of 8 each way.
      const int row = i / 10, col = i % 10;
      // Odd images are plain colours; even ones take the four sprites in turn, so images 0, 2, 4,
      // 6 use s0 to s3 and image 8 starts again at s0.
      std::string image = i % 2 ? R"("color": [0.3, 0.4, 0.8, 0.9])"
                                : R"("sprite": "art/s)" + std::to_string((i / 2) % 4) + R"(.png", "imageType": "Sliced")";
      children += (i ? ",\n" : "") + std::string(R"({"name": "I)") + std::to_string(i) +
                  R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                   "pivot": [0, 0], "anchoredPosition": [)" +
                  std::to_string(col * 108) + ", " + std::to_string(row * 96) + R"(], "sizeDelta": [100, 88]},
                   {"type": "Image", )" + image + "}]}";
    }
    // Two columns of ten labels: label 5 sits at x 540, y 2 * 192 = 384. Each entry opens with a
    // comma because the images already stand before it in the list.
    for (int i = 0; i < 20; ++i)
      children += std::string(R"(, {"name": "L)") + std::to_string(i) +
                  R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                   "pivot": [0, 0], "anchoredPosition": [)" +
                  std::to_string((i % 2) * 540) + ", " + std::to_string(i / 2 * 192) + R"(], "sizeDelta": [520, 90]},
                   {"type": "Text", "text": ")" + kLabels[i % 10] + R"(", "fontSize": 44}]})";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it.
    std::ofstream(dir_ / "scenes/Bench.json")
        << R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
                           {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)"
        << children << "]}]}";

    engine_.assetsDir = dir_.string();
    engine_.input().screenSize = {1080, 1920};
    engine_.SetBuildScenes({"scenes/Bench.json"});
    std::string error;
    if (!engine_.LoadScene(0, &error)) std::fprintf(stderr, "bench scene: %s\n", error.c_str());
  }
  ~UiScene() {
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::Engine& engine() { return engine_; }

 private:
  fs::path dir_;
  engine::Engine engine_;
};

// Takes the calls and keeps nothing: what is left is the UI's own work.
class NullRenderer final : public engine::Renderer {
 public:
  // Gives up what the UI holds for this renderer while the object still exists. The benchmarks
  // declare the scene first, so the renderer goes before the scene does.
  ~NullRenderer() override { engine::ReleaseUiResources(this); }
  engine::Vec2 OutputSize() const override { return {1080, 1920}; }
  void BeginFrame(engine::Color) override {}
  // Only the size is kept, since layout and drawing can ask for it; the pixels are not copied.
  std::shared_ptr<engine::Texture> CreateTexture(SDL_Surface* rgba) override {
    auto t = std::make_shared<engine::Texture>();
    t->width = rgba->w;
    t->height = rgba->h;
    return t;
  }
  // Clip and index data are ignored; the two tallies feed the counters of BM_DrawCanvas.
  void DrawGeometry(const engine::Texture*, std::span<const engine::RenderVertex> v, std::span<const int>) override {
    vertices += static_cast<int64_t>(v.size());
    ++calls;
  }
  void SetClip(const engine::PixelRect*) override {}
  void EndFrame() override {}
  int64_t vertices = 0;
  int64_t calls = 0;
};

void BM_DrawCanvas(benchmark::State& state) {
  UiScene scene;
  NullRenderer r;
  const engine::PixelRect vp{0, 0, 1080, 1920};
  engine::DrawCanvases(r, vp);  // labels and sprites made once, as after the first frame
  // Drops the warm-up draw from the tallies. kAvgIterations then divides them by the iteration
  // count, so the counters read as figures for one draw.
  r.calls = r.vertices = 0;
  for (auto _ : state) engine::DrawCanvases(r, vp);
  state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(r.calls), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = benchmark::Counter(static_cast<double>(r.vertices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawCanvas)->Unit(benchmark::kMicrosecond);

// The same canvas rasterised by SDL's software renderer at the reference size.
void BM_DrawCanvasSoftware(benchmark::State& state) {
  UiScene scene;
  uitest::SurfaceRenderer r(1080, 1920);
  const engine::PixelRect vp{0, 0, 1080, 1920};
  // An untimed first draw, so that making labels and sprites does not count towards the loop.
  engine::DrawCanvases(r, vp);
  for (auto _ : state) {
    r.BeginFrame({0, 0, 0, 1});
    engine::DrawCanvases(r, vp);
    r.EndFrame();
  }
}
BENCHMARK(BM_DrawCanvasSoftware)->Unit(benchmark::kMillisecond);

// Every label's text changes every frame (a counter ticking on each): all 20 are drawn again.
void BM_DrawCanvasChangingLabels(benchmark::State& state) {
  UiScene scene;
  NullRenderer r;
  // Looked up once outside the loop, so the search is not timed; the scene outlives the pointers.
  std::vector<engine::Text*> labels = scene.engine().FindObjectsOfType<engine::Text>();
  const engine::PixelRect vp{0, 0, 1080, 1920};
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    // The tick goes up before use, so no iteration repeats the text of the one before: "Coins 1",
    // then "Coins 2".
    for (engine::Text* t : labels) t->text = "Coins " + std::to_string(tick);
    engine::DrawCanvases(r, vp);
  }
}
BENCHMARK(BM_DrawCanvasChangingLabels)->Unit(benchmark::kMicrosecond);

void BM_RaycastPointer(benchmark::State& state) {
  // Neither IsOverUI nor DrawCanvases is handed the scene, so this local has to stay alive for as
  // long as they are called.
  UiScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(engine::IsOverUI({500, 900}));
}
BENCHMARK(BM_RaycastPointer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
