// Test-only drawing: a software back end of the drawing interface over an RGBA surface, and a PNG
// loader into its textures, so skeletons can be rendered to pictures and looked at.
#pragma once

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skeletontest {

// Owns its SDL texture. SDL_DestroyRenderer frees the textures of its renderer as well, so an
// object of this type has to be released before the SoftwareRenderer that created it.
class SoftwareTexture : public engine::Texture {
 public:
  SDL_Texture* texture = nullptr;
  ~SoftwareTexture() override {
    if (texture) SDL_DestroyTexture(texture);
  }
};

class SoftwareRenderer : public engine::Renderer {
 public:
  SoftwareRenderer(int w, int h) {
    // RGBA32 names the byte order R, G, B, A in memory on either endianness, which Pixel relies on
    // when it reads four bytes in a row.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Takes effect for geometry drawn without a texture; a texture brings its own blend mode, set
    // in CreateTexture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ~SoftwareRenderer() override {
    // Members are destroyed after this body, so without the clear the map would release its
    // textures once SDL_DestroyRenderer had already freed them. The surface goes last because the
    // renderer draws into it.
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  engine::Vec2 OutputSize() const override {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
  }
  void BeginFrame(engine::Color c) override {
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                           static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255));
    SDL_RenderClear(renderer_);
  }
  std::shared_ptr<engine::Texture> CreateTexture(SDL_Surface* rgba) override {
    auto t = std::make_shared<SoftwareTexture>();
    t->texture = SDL_CreateTextureFromSurface(renderer_, rgba);
    SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    t->width = rgba->w;
    t->height = rgba->h;
    return t;
  }
  void DrawGeometry(const engine::Texture* texture, std::span<const engine::RenderVertex> vertices,
                    std::span<const int> indices) override {
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (const auto& rv : vertices)
      v.push_back({{rv.position.x, rv.position.y},
                   {static_cast<Uint8>(rv.color.r * 255), static_cast<Uint8>(rv.color.g * 255),
                    static_cast<Uint8>(rv.color.b * 255), static_cast<Uint8>(rv.color.a * 255)},
                   {rv.uv.x, rv.uv.y}});
    // The unchecked cast requires a texture made by CreateTexture or Load. Null is allowed and
    // draws plain vertex colours.
    auto* t = static_cast<const SoftwareTexture*>(texture);
    SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++drawCalls;
  }
  void SetClip(const engine::PixelRect* rect) override {
    if (!rect) return void(SDL_RenderSetClipRect(renderer_, nullptr));
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(renderer_, &r);
  }
  // SDL may hold draw commands in a queue, so call this before reading the surface through Pixel
  // or Save.
  void EndFrame() override { SDL_RenderFlush(renderer_); }

  // The loader: PNG files of the assets folder, converted to RGBA32, one texture per path.
  const engine::Texture* Load(const std::string& assetsDir, const std::string& assetPath) {
    // The key is assetPath alone: the same path under another assetsDir returns the texture loaded
    // first. A failed load is stored as null too, so later calls return null without trying the
    // disk again.
    auto it = textures_.find(assetPath);
    if (it != textures_.end()) return it->second.get();
    std::shared_ptr<engine::Texture> tex;
    if (SDL_Surface* raw = IMG_Load((assetsDir + "/" + assetPath).c_str())) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
      if (rgba) {
        tex = CreateTexture(rgba);
        SDL_FreeSurface(rgba);
      }
    }
    return (textures_[assetPath] = tex).get();
  }

  SDL_Color Pixel(int x, int y) const {
    // Rows are pitch bytes apart, which can exceed w * 4. The caller must keep x and y inside the
    // surface.
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  bool Save(const std::string& path) const { return IMG_SavePNG(surface_, path.c_str()) == 0; }
  SDL_Surface* surface() const { return surface_; }
  int drawCalls = 0;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<std::string, std::shared_ptr<engine::Texture>> textures_;
};

}  // namespace skeletontest
