// One short label per language, drawn and compared with reviewed reference images. Set
// FILCH_UPDATE_TEXT_REFERENCES=1 to rewrite the references (then look at every one).
#include "engine/text/TextRenderer.h"

#include "engine/text/TextLayout.h"
#include "tests/engine/text/BuildFonts.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct LabelCase {
  const char* name;
  const char* font;
  const char* text;
  int maxWidth;
};

const LabelCase kLabels[] = {
    {"en", "NotoSans-Regular", "Steal the diamond!", 0},
    // Stacked diacritics above capitals reach past the font's ascent.
    {"vi", "NotoSans-Regular", "Ấn để lấy đồ ăn trộm", 0},
    {"ru", "NotoSans-Regular", "Укради алмаз!", 0},
    // कि: the i-matra is typed after the consonant and drawn before it.
    {"hi", "NotoSansDevanagari-Regular", "किताब चुराओ", 0},
    // Joined letters right to left, the number left to right at the left end.
    {"ar", "NotoSansArabic-Regular", "المستوى 12", 0},
    {"ja", "NotoSansCJKjp-Regular", "ダイヤを盗め！", 0},
    {"ko", "NotoSansCJKkr-Regular", "다이아몬드를 훔쳐라!", 0},
    // A Latin label falling back to Arabic and Japanese, with a size tag and a wrap.
    {"mixed", "NotoSans-Regular", "<size=28>Level</size> 5: مرحبا レベル", 200},
};

void PrintTo(const LabelCase& label, std::ostream* os) { *os << label.name; }

std::string ReferencePath(const std::string& name) {
  return testsupport::SourceDir() + "/tests/engine/text/reference/" + name + ".png";
}

SurfacePtr LoadRgba(const std::string& path) {
  SurfacePtr loaded(IMG_Load(path.c_str()), &SDL_FreeSurface);
  if (!loaded) return loaded;
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
}

uint8_t Alpha(const SDL_Surface* s, int x, int y) {
  if (x >= s->w || y >= s->h) return 0;
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

// Mean absolute difference of coverage over both images' extent, 0..255.
double MeanAlphaDifference(const SDL_Surface* a, const SDL_Surface* b) {
  const int w = std::max(a->w, b->w);
  const int h = std::max(a->h, b->h);
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sum += std::abs(Alpha(a, x, y) - Alpha(b, x, y));
  return sum / (static_cast<double>(w) * h);
}

class TextRender : public BuildFonts, public testing::WithParamInterface<LabelCase> {};

TEST_P(TextRender, MatchesReviewedReference) {
  const LabelCase& label = GetParam();
  engine::TextStyle style;
  style.font = label.font;
  style.size = 40;
  style.colour = {30, 30, 70, 255};
  engine::TextRenderer renderer(fonts);
  engine::RenderedText actual = renderer.RenderText(style, label.text, label.maxWidth);
  ASSERT_TRUE(actual.surface);
  EXPECT_EQ(actual.surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  EXPECT_EQ(actual.surface->w, actual.size.width);
  EXPECT_EQ(actual.surface->h, actual.size.height);

  const std::string reference = ReferencePath(label.name);
  if (std::getenv("FILCH_UPDATE_TEXT_REFERENCES")) {
    ASSERT_EQ(IMG_SavePNG(actual.surface.get(), reference.c_str()), 0) << reference;
    GTEST_SKIP() << "wrote " << reference;
  }
  SurfacePtr expected = LoadRgba(reference);
  ASSERT_TRUE(expected) << "no reference image " << reference;

  const double difference = MeanAlphaDifference(actual.surface.get(), expected.get());
  const bool sizeClose = std::abs(actual.surface->w - expected->w) <= 2 && std::abs(actual.surface->h - expected->h) <= 2;
  // Allows anti-aliasing differences between FreeType builds, not a moved or missing glyph.
  if (!sizeClose || difference > 2.0) {
    const std::string dir = testsupport::BinaryDir() + "/text-actual";
    std::filesystem::create_directories(dir);
    const std::string out = dir + "/" + label.name + ".png";
    IMG_SavePNG(actual.surface.get(), out.c_str());
    ADD_FAILURE() << label.name << ": " << actual.surface->w << "x" << actual.surface->h << " against reference "
                  << expected->w << "x" << expected->h << ", mean difference " << difference << "; actual image in " << out;
  }
}

using TextRenderPixels = BuildFonts;

// Lowest row with ink between two columns, or -1.
int InkBottom(const SDL_Surface* s, int x0, int x1) {
  for (int y = s->h - 1; y >= 0; --y)
    for (int x = x0; x < x1; ++x)
      if (Alpha(s, x, y) > 0) return y;
  return -1;
}

TEST_F(TextRenderPixels, RunsWhoseMarksRiseAboveTheAscentKeepTheirBaseline) {
  // SDL2_ttf lowers the baseline inside a run's own surface when stacked marks overflow;
  // the middle run (its own size, so its own surface) must still sit on the line's baseline.
  engine::TextStyle style;
  style.size = 40;
  const char* text = "H<size=41>H\u0303\u0303\u0303\u0303\u0303\u0303</size>H";
  const engine::TextLayout layout = engine::LayoutText(fonts, style, text, 0);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 3u);
  engine::RenderedText rendered = engine::TextRenderer(fonts).RenderText(style, text, 0);
  ASSERT_TRUE(rendered.surface);
  std::vector<int> bottoms;
  for (const engine::TextRun& run : layout.lines[0].runs)
    bottoms.push_back(InkBottom(rendered.surface.get(), run.x, run.x + run.width));
  EXPECT_NEAR(bottoms[1], bottoms[0], 1);
  EXPECT_EQ(bottoms[2], bottoms[0]);
}

TEST_F(TextRenderPixels, EveryPixelHasTheStyleColourAndCoverageScaledByItsAlpha) {
  engine::TextStyle style;
  style.colour = {200, 100, 50, 128};
  engine::RenderedText rendered = engine::TextRenderer(fonts).RenderText(style, "Hi", 0);
  ASSERT_TRUE(rendered.surface);
  const SDL_Surface* s = rendered.surface.get();
  int highest = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      ASSERT_EQ(p[0], 200);
      ASSERT_EQ(p[1], 100);
      ASSERT_EQ(p[2], 50);
      highest = std::max<int>(highest, p[3]);
    }
  EXPECT_EQ(highest, 128);  // the stems of H are fully covered
}

const uint8_t* Pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

TEST_F(TextRenderPixels, AnOutlineRimsTheGlyphsInItsColourAndLeavesThemAsTheyWere) {
  engine::TextStyle style;
  style.size = 40;
  style.colour = {255, 255, 255, 255};
  engine::TextRenderer renderer(fonts);
  engine::RenderedText plain = renderer.RenderText(style, "I", 0);
  style.outline = 4;
  style.outlineColour = {43, 29, 46, 255};
  engine::RenderedText rimmed = renderer.RenderText(style, "I", 0);
  ASSERT_TRUE(plain.surface && rimmed.surface);
  const SDL_Surface* a = plain.surface.get();
  const SDL_Surface* b = rimmed.surface.get();
  EXPECT_EQ(rimmed.size.width, plain.size.width);  // the block the layout places is the text's
  EXPECT_EQ(b->w, a->w + 8);
  EXPECT_EQ(b->h, a->h + 8);

  // The stem's row through the middle: where the glyph is solid it stays white and solid.
  const int y = a->h / 2;
  int left = -1;
  for (int x = 0; x < a->w && left < 0; ++x)
    if (Alpha(a, x, y) == 255) left = x;
  ASSERT_GE(left, 0);
  const uint8_t* stem = Pixel(b, left + 4 + 1, y + 4);
  EXPECT_EQ(stem[0], 255);
  EXPECT_EQ(stem[3], 255);
  // Two pixels out from the ink the rim is solid ink; past the rim nothing is drawn.
  const uint8_t* rim = Pixel(b, left + 4 - 3, y + 4);
  EXPECT_EQ(rim[0], 43);
  EXPECT_EQ(rim[2], 46);
  EXPECT_EQ(rim[3], 255);
  EXPECT_EQ(Alpha(a, 0, y), 0);
  EXPECT_EQ(Pixel(b, 0, y + 4)[3], 0) << "the rim reaches only 4 pixels past the ink";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextRender, testing::ValuesIn(kLabels),
                         [](const testing::TestParamInfo<LabelCase>& param) { return std::string(param.param.name); });

}  // namespace
