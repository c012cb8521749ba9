// Text layer: laying out and rasterising a screenful of labels in the game's languages.
#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Label {
  const char* font;
  const char* text;
  int maxWidth;
};

// Twenty labels as a panel would show them: short titles, buttons, a wrapped message.
const std::vector<Label> kLabels = {
    {"NotoSans-Bold", "LEVEL 12", 0},
    {"NotoSans-Regular", "Steal the diamond without waking the guard!", 600},
    {"NotoSans-Regular", "<size=34>Lives</size>", 0},
    {"NotoSans-Regular", "04:07", 0},
    {"NotoSans-Regular", "Ấn để lấy đồ ăn trộm", 0},
    {"NotoSans-Bold", "Cấp độ 7", 0},
    {"NotoSans-Regular", "Укради алмаз, пока охранник спит", 500},
    {"NotoSans-Bold", "Уровень 3", 0},
    {"NotoSansDevanagari-Regular", "किताब चुराओ", 0},
    {"NotoSansDevanagari-Bold", "स्तर 5", 0},
    {"NotoSansArabic-Regular", "المستوى 12", 0},
    {"NotoSansArabic-Bold", "اسرق الماسة دون أن يستيقظ الحارس", 500},
    {"NotoSansCJKjp-Regular", "ダイヤを盗め！", 0},
    {"NotoSansCJKjp-Bold", "警備員が起きる前に宝石を盗もう。", 400},
    {"NotoSansCJKkr-Regular", "다이아몬드를 훔쳐라!", 0},
    {"NotoSansCJKkr-Bold", "레벨 9", 0},
    {"NotoSansCJKsc-Regular", "偷走钻石", 0},
    {"NotoSans-Regular", "Level 5 レベル مرحبا", 0},
    {"NotoSans-Regular", "x2 <size=48>REWARD</size>", 0},
    {"NotoSans-Bold", "OK", 0},
};

engine::TextStyle StyleOf(const Label& label) {
  engine::TextStyle style;
  style.font = label.font;
  style.size = 40;
  return style;
}

void RenderAll(engine::FontLibrary& fonts, benchmark::State& state) {
  engine::TextRenderer renderer(fonts);
  for (const Label& label : kLabels) {
    engine::RenderedText text = renderer.RenderText(StyleOf(label), label.text, label.maxWidth);
    if (!text.surface) state.SkipWithError(label.text);
    benchmark::DoNotOptimize(text.surface.get());
  }
}

// Fonts already open at their sizes: the steady state of a running game.
void BM_RenderLabels(benchmark::State& state) {
  engine::FontLibrary fonts;
  if (!fonts.Init(FILCH_ASSETS_DIR)) state.SkipWithError("no font manifest");
  RenderAll(fonts, state);
  for (auto _ : state) RenderAll(fonts, state);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLabels.size()));
}
BENCHMARK(BM_RenderLabels)->Unit(benchmark::kMicrosecond);

// Layout only, as UI layout asks for a label's size.
void BM_MeasureLabels(benchmark::State& state) {
  engine::FontLibrary fonts;
  if (!fonts.Init(FILCH_ASSETS_DIR)) state.SkipWithError("no font manifest");
  engine::TextRenderer renderer(fonts);
  RenderAll(fonts, state);
  for (auto _ : state)
    for (const Label& label : kLabels)
      benchmark::DoNotOptimize(renderer.MeasureText(StyleOf(label), label.text, label.maxWidth));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLabels.size()));
}
BENCHMARK(BM_MeasureLabels)->Unit(benchmark::kMicrosecond);

// A fresh library each time: what the first screen after start pays for opening the fonts.
void BM_RenderLabelsColdFonts(benchmark::State& state) {
  for (auto _ : state) {
    engine::FontLibrary fonts;
    if (!fonts.Init(FILCH_ASSETS_DIR)) state.SkipWithError("no font manifest");
    RenderAll(fonts, state);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLabels.size()));
}
BENCHMARK(BM_RenderLabelsColdFonts)->Unit(benchmark::kMillisecond);

}  // namespace

FILCH_BENCHMARK_MAIN()
