/*
 * Makes the images that the drawing tests load and reads single pixels back from what they draw,
 * working directly on rows of 4-byte pixels.
 */
#include "tests/engine/render/RenderFixtures.h"

#include <SDL_image.h>

namespace rendertest {

bool WritePng(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    // Rows are found by pitch, since a surface may pad them beyond w * 4 bytes.
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < w; ++x) {
      Rgba c = shade(x, y);
      row[x * 4 + 0] = static_cast<uint8_t>(c.r);
      row[x * 4 + 1] = static_cast<uint8_t>(c.g);
      row[x * 4 + 2] = static_cast<uint8_t>(c.b);
      row[x * 4 + 3] = static_cast<uint8_t>(c.a);
    }
  }
  SDL_UnlockSurface(s);
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

Rgba PixelAt(SDL_Surface* s, int x, int y) {
  // A stored channel is 0 to 255, so -1 equals no real pixel and a wrong position shows up in a
  // comparison.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  Uint32 px = 0;
  // Copying the bytes avoids assuming that the address is aligned for a 32-bit read.
  std::memcpy(&px, row + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

}  // namespace rendertest
