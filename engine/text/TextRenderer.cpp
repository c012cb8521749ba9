#include "engine/text/TextRenderer.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

uint8_t AlphaAt(const SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  return static_cast<uint8_t>(row[x] >> 24);  // ARGB8888
}

bool RowHasInk(const SDL_Surface* s, int y) {
  for (int x = 0; x < s->w; ++x)
    if (AlphaAt(s, x, y) != 0) return true;
  return false;
}

// SDL2_ttf makes a run's surface taller when ink reaches above the font's ascent (stacked
// marks) or below its descent, and moves the baseline down by the part above. Its API does
// not tell that part, so it is read back from where the ink is.
int InkAboveAscent(TTF_Font* font, const SDL_Surface* glyphs, const std::string& text) {
  const int extra = glyphs->h - TTF_FontHeight(font);
  if (extra <= 0 || !RowHasInk(glyphs, 0)) return 0;
  if (!RowHasInk(glyphs, glyphs->h - 1)) return extra;
  // Ink past both edges: the tallest glyph says how far it rises.
  int top = 0;
  for (char32_t c : DecodeUtf8(text)) {
    int maxY = 0;
    if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, &maxY, nullptr) == 0) top = std::max(top, maxY);
  }
  return std::clamp(top - TTF_FontAscent(font), 0, extra);
}

// Coverage of the run goes into the block's alpha ("over"); the colour is the same everywhere.
void Composite(SDL_Surface* block, const SDL_Surface* glyphs, int left, int top, uint8_t opacity) {
  auto* pixels = static_cast<uint8_t*>(block->pixels);
  const int x0 = std::max(0, -left);
  const int x1 = std::min(glyphs->w, block->w - left);
  for (int y = std::max(0, -top); y < glyphs->h && top + y < block->h; ++y) {
    uint8_t* row = pixels + (top + y) * block->pitch;
    for (int x = x0; x < x1; ++x) {
      const unsigned src = AlphaAt(glyphs, x, y) * opacity / 255u;
      if (src == 0) continue;
      uint8_t& dst = row[(left + x) * 4 + 3];
      dst = static_cast<uint8_t>(src + dst * (255u - src) / 255u);
    }
  }
}

}  // namespace

TextSize TextRenderer::MeasureText(const TextStyle& style, std::string_view utf8, int maxWidth) const {
  const TextLayout layout = LayoutText(fonts_, style, utf8, maxWidth);
  return {layout.width, layout.height};
}

RenderedText TextRenderer::RenderText(const TextStyle& style, std::string_view utf8, int maxWidth) const {
  RenderedText result;
  const TextLayout layout = LayoutText(fonts_, style, utf8, maxWidth);
  result.size = {layout.width, layout.height};
  if (layout.width <= 0 || layout.height <= 0) return result;

  result.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Surface* block = result.surface.get();
  if (!block) return result;
  // Transparent pixels carry the text colour too, so filtering at glyph edges does not darken them.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, style.colour.r, style.colour.g, style.colour.b, 0));

  const SDL_Color white{255, 255, 255, 255};
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) {
      TTF_Font* font = fonts_.Get(run.font, run.size);
      if (!font) continue;
      SetRunShaping(font, run.script, run.rightToLeft);
      SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.text.c_str(), white), &SDL_FreeSurface);
      if (!glyphs) continue;  // nothing visible, such as a lone joiner
      if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
        glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (!glyphs) continue;
      const int top = line.y + line.ascent - TTF_FontAscent(font) - InkAboveAscent(font, glyphs.get(), run.text);
      Composite(block, glyphs.get(), run.x, top, style.colour.a);
    }
  }
  return result;
}

}  // namespace engine
