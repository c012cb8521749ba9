// PNG assets as textures of one renderer, loaded once by asset path ("art/coin.png"). Sprites,
// UI images and anything else drawn from art share it: renderer.textures().Get(path).
//
// A missing or unreadable file is logged once (with its path) and answers null, which every
// drawer treats as "draw nothing": missing art never stops the game.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

class Renderer;
class Texture;

// A sprite's outline mask: white, with the alpha of the sprite's shape grown by `padding`
// pixels on every side; it is drawn `padding` texels larger than the sprite, under it.
struct OutlineTexture {
  std::shared_ptr<Texture> texture;
  int padding = 0;
};

class TextureCache {
 public:
  explicit TextureCache(Renderer& renderer) : renderer_(renderer) {}

  // The texture of a PNG under the assets folder; null (logged once) when it cannot be read.
  std::shared_ptr<Texture> Get(std::string_view assetPath);
  // The outline mask of a sprite for an outline `radius` texels wide (1..64); a soft one fades
  // from the shape's edge to nothing at the radius, a glow rather than a rim.
  OutlineTexture GetOutline(std::string_view assetPath, int radius, bool soft = false);
  // Forgets every texture (those still held elsewhere stay valid while their renderer lives).
  void Clear();
  size_t size() const { return textures_.size(); }

  // Where asset paths are looked up; empty means the current engine's assets folder.
  std::string root;

  // Reads a PNG (whole, at most 16384 pixels a side) as an RGBA32 surface; null with `error`.
  static SDL_Surface* LoadRgba(const std::string& file, std::string& error);
  // The grown alpha shape of an RGBA32 surface: a new RGBA32 surface 2 * radius larger.
  static SDL_Surface* MakeOutlineMask(SDL_Surface* rgba, int radius, bool soft = false);

 private:
  std::string FullPath(std::string_view assetPath) const;
  SDL_Surface* Load(std::string_view assetPath);

  Renderer& renderer_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;  // null: failed once
  std::map<std::string, OutlineTexture, std::less<>> outlines_;
};

}  // namespace engine
