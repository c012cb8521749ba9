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
// Whole 32-bit pixels on both sides keep the loop free of branches, so it vectorises.
void Composite(SDL_Surface* block, const SDL_Surface* glyphs, int left, int top, uint8_t opacity) {
  const int x0 = std::max(0, -left);
  const int x1 = std::min(glyphs->w, block->w - left);
  const int y0 = std::max(0, -top);
  const int y1 = std::min(glyphs->h, block->h - top);
  const uint32_t shift = block->format->Ashift;
  const uint32_t keep = ~block->format->Amask;
  for (int y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) + y * glyphs->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block->pixels) + (top + y) * block->pitch) + left;
    for (int x = x0; x < x1; ++x) {
      const uint32_t a = (src[x] >> 24) * opacity / 255u;  // ARGB8888
      const uint32_t d = (dst[x] >> shift) & 0xFFu;
      const uint32_t out = a + (d * (255u - a) + 127u) / 255u;
      dst[x] = (dst[x] & keep) | (out << shift);
    }
  }
}

// SDL_FillRect goes pixel by pixel here; a row fill is several times faster.
void Fill(SDL_Surface* surface, SDL_Color colour) {
  const uint32_t pixel = SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    std::fill_n(row, surface->w, pixel);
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
  Fill(block, {style.colour.r, style.colour.g, style.colour.b, 0});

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
