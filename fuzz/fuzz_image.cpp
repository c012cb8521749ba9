// Image bytes through the texture loader, and the outline mask the sprites draw under them.
#include "fuzz/FuzzSupport.h"

#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  if (size == 0) return 0;
  const int radius = 1 + data[0] % 8;
  const std::string path = fuzz::WriteScratch("art/fuzz.png", data + 1, size - 1);
  std::string error;
  SDL_Surface* rgba = engine::TextureCache::LoadRgba(path, error);
  if (!rgba) return 0;
  if (SDL_Surface* mask = engine::TextureCache::MakeOutlineMask(rgba, radius)) SDL_FreeSurface(mask);
  SDL_FreeSurface(rgba);
  return 0;
}
