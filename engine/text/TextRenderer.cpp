#include "engine/text/TextRenderer.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

// Puts a rim of `radius` pixels in `rim` under the coverage already in the block: each pixel's
// rim is the strongest coverage within a disc round it, faded at the disc's edge. The block was
// padded by the radius, so the rim is never cut.
void AddOutline(SDL_Surface* block, int radius, SDL_Color text, SDL_Color rim) {
  const int w = block->w, h = block->h, pw = w + 2 * radius;
  const uint32_t shift = block->format->Ashift;
  // Coverage with a clear border, so every lookup of the disc stays inside.
  std::vector<uint8_t> cover(static_cast<size_t>(pw) * static_cast<size_t>(h + 2 * radius), 0);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(block->pixels) + y * block->pitch);
    uint8_t* dst = &cover[static_cast<size_t>(y + radius) * static_cast<size_t>(pw) + static_cast<size_t>(radius)];
    for (int x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(row[x] >> shift);
  }
  struct Offset {
    ptrdiff_t delta;
    float weight;
  };
  std::vector<Offset> disc;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const float weight = std::clamp(static_cast<float>(radius) + 0.5f - std::hypot(static_cast<float>(dx),
                                                                                     static_cast<float>(dy)), 0.0f, 1.0f);
      if (weight > 0) disc.push_back({static_cast<ptrdiff_t>(dy) * pw + dx, weight});
    }
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block->pixels) + y * block->pitch);
    const uint8_t* centre = &cover[static_cast<size_t>(y + radius) * static_cast<size_t>(pw) + static_cast<size_t>(radius)];
    for (int x = 0; x < w; ++x) {
      float o = 0;
      for (const Offset& d : disc) o = std::max(o, d.weight * static_cast<float>(centre[x + d.delta]));
      const float t = static_cast<float>(centre[x]) / 255.0f;
      const float under = o / 255.0f * (static_cast<float>(rim.a) / 255.0f) * (1 - t);
      const float a = t + under;
      if (a <= 0) continue;
      auto mix = [&](uint8_t c, uint8_t r) {
        return static_cast<uint8_t>(std::lround((static_cast<float>(c) * t + static_cast<float>(r) * under) / a));
      };
      row[x] = SDL_MapRGBA(block->format, mix(text.r, rim.r), mix(text.g, rim.g), mix(text.b, rim.b),
                           static_cast<uint8_t>(std::lround(a * 255)));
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

  const int pad = std::clamp(style.outline, 0, 64);
  result.surface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, layout.width + 2 * pad, layout.height + 2 * pad, 32, SDL_PIXELFORMAT_RGBA32));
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
      Composite(block, glyphs.get(), run.x + pad, top + pad, style.colour.a);
    }
  }
  if (pad > 0) AddOutline(block, pad, style.colour, style.outlineColour);
  return result;
}

}  // namespace engine
