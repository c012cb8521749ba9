#include "engine/render/TextureCache.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// Far above any art of the game, and below what one surface of it could allocate.
constexpr uint32_t kMaxImageSide = 16384;

uint32_t BigEndian32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// The PNG reader behind SDL2_image does not stop at the end of its input: a chunk whose length
// runs past the end of the file has it read for ever. Every chunk must fit, up to IEND, and the
// header must give a size we could draw. Only PNGs are art: the other readers of the library
// trust the size in their headers (a BMP claiming 100000 pixels a side allocates gigabytes).
bool PngIsWhole(const std::string& bytes, std::string& error) {
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (bytes.size() < 8 || bytes.compare(0, 8, kSignature, 8) != 0) {
    error = "not a PNG (art is PNG only)";
    return false;
  }
  size_t at = 8;
  bool first = true;
  while (true) {
    if (bytes.size() - at < 12) {
      error = "damaged PNG: it ends before its last chunk";
      return false;
    }
    const uint32_t length = BigEndian32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (length > bytes.size() - at - 12) {
      error = "damaged PNG: chunk " + type + " runs past the end of the file";
      return false;
    }
    if (first) {
      if (type != "IHDR" || length < 8) {
        error = "damaged PNG: it does not start with its header";
        return false;
      }
      const uint32_t w = BigEndian32(bytes, at + 8), h = BigEndian32(bytes, at + 12);
      if (w > kMaxImageSide || h > kMaxImageSide) {
        error = "PNG too large: " + std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
                std::to_string(kMaxImageSide) + " a side)";
        return false;
      }
      first = false;
    }
    at += 12 + size_t(length);
    if (type == "IEND") return true;
  }
}

}  // namespace

SDL_Surface* TextureCache::LoadRgba(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return nullptr;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > size_t(INT32_MAX)) {
    error = "the file is over 2 GB";
    return nullptr;
  }
  if (!PngIsWhole(bytes, error)) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) {
    error = SDL_GetError();
    return nullptr;
  }
  // The PNG reader itself: the library's own sniffing would hand other formats to other readers.
  SDL_Surface* loaded = IMG_LoadPNG_RW(source);
  SDL_RWclose(source);
  if (!loaded) {
    error = IMG_GetError();
    return nullptr;
  }
  if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) error = SDL_GetError();
  return rgba;
}

std::string TextureCache::FullPath(std::string_view assetPath) const {
  std::string rel(assetPath);
  // An explicit root wins over the engine's folder; with neither, the path is used as given.
  if (!root.empty()) return root + "/" + rel;
  if (Engine::HasCurrent()) return Engine::Current().AssetPathOf(rel);
  return rel;
}

SDL_Surface* TextureCache::Load(std::string_view assetPath) {
  std::string file = FullPath(assetPath);
  std::string error;
  SDL_Surface* s = LoadRgba(file, error);
  if (!s)
    Log::WarnOnce("texture:" + file, "texture " + std::string(assetPath) + " cannot be read (" + file + "): " + error +
                                         "; it is drawn as nothing");
  return s;
}

std::shared_ptr<Texture> TextureCache::Get(std::string_view assetPath) {
  if (assetPath.empty()) return nullptr;
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (SDL_Surface* s = Load(assetPath)) {
    texture = renderer_.CreateTexture(s);
    SDL_FreeSurface(s);
  }
  textures_.emplace(std::string(assetPath), texture);
  return texture;
}

OutlineTexture TextureCache::GetOutline(std::string_view assetPath, int radius, bool soft) {
  radius = std::clamp(radius, 1, 64);
  std::string key = std::string(assetPath) + "#" + std::to_string(radius) + (soft ? "s" : "");
  auto it = outlines_.find(key);
  if (it != outlines_.end()) return it->second;
  OutlineTexture out;
  // Only art that loaded as a texture gets an outline; the failure was logged there.
  if (Get(assetPath)) {
    if (SDL_Surface* s = Load(assetPath)) {
      if (SDL_Surface* mask = MakeOutlineMask(s, radius, soft)) {
        out.texture = renderer_.CreateTexture(mask);
        out.padding = radius;
        SDL_FreeSurface(mask);
      }
      SDL_FreeSurface(s);
    }
  }
  outlines_.emplace(std::move(key), out);
  return out;
}

SDL_Surface* TextureCache::MakeOutlineMask(SDL_Surface* rgba, int radius, bool soft) {
  if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32 || radius < 1) return nullptr;
  const int w = rgba->w, h = rgba->h, ow = w + 2 * radius, oh = h + 2 * radius;
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
  if (!mask) return nullptr;

  // Source alpha with a transparent border, so every lookup below stays inside.
  const int pw = w + 4 * radius, ph = h + 4 * radius;
  std::vector<uint8_t> alpha(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    uint8_t* dst = &alpha[static_cast<size_t>(y + 2 * radius) * static_cast<size_t>(pw) + static_cast<size_t>(2 * radius)];
    for (int x = 0; x < w; ++x) dst[x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);

  // A disc of offsets, each with the coverage of its distance, so the outer edge is smooth.
  struct Offset {
    ptrdiff_t delta;
    float weight;
  };
  std::vector<Offset> disc;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      float weight = std::clamp(static_cast<float>(radius) + 0.5f - d, 0.0f, 1.0f);
      if (soft) weight *= (1 - d / (static_cast<float>(radius) + 0.5f)) * (1 - d / (static_cast<float>(radius) + 0.5f));
      if (weight > 0) disc.push_back({static_cast<ptrdiff_t>(dy) * pw + dx, weight});
    }

  SDL_LockSurface(mask);
  for (int y = 0; y < oh; ++y) {
    uint8_t* row = static_cast<uint8_t*>(mask->pixels) + static_cast<ptrdiff_t>(y) * mask->pitch;
    const uint8_t* centreRow = &alpha[static_cast<size_t>(y + radius) * static_cast<size_t>(pw) + static_cast<size_t>(radius)];
    for (int x = 0; x < ow; ++x) {
      const uint8_t* c = centreRow + x;
      float best = 0;
      for (const Offset& o : disc) {
        float v = static_cast<float>(c[o.delta]) * o.weight;
        if (v > best) best = v;
      }
      row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      row[x * 4 + 3] = static_cast<uint8_t>(std::lround(best));
    }
  }
  SDL_UnlockSurface(mask);
  return mask;
}

// Remembered failures go as well, so the next request tries those files again.
void TextureCache::Clear() {
  textures_.clear();
  outlines_.clear();
}

}  // namespace engine
