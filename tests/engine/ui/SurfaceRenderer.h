// Renderers for the UI tests and benchmark: one that draws with SDL's software renderer into an
// RGBA surface (saved as PNG to look at), and one that only records what it was asked to draw.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

// Gives the UI code two engine::Renderer implementations to draw through. SurfaceRenderer turns
// engine vertices, colours and clips into SDL calls, and its pixels can be read back once EndFrame
// has flushed them. RecordingRenderer copies its input into lists that a test can inspect, and
// draws nothing. Both release the UI's resources in their destructors, while the renderer that
// made the textures still exists.
inline SDL_Color ToSdl(engine::Color c) {
  // Clamping comes first so that the cast to Uint8 cannot wrap: 1.2 gives 255. 0.5 gives 127.5,
  // which lround takes to 128.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

class SurfaceRenderer final : public engine::Renderer {
 public:
  SurfaceRenderer(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ~SurfaceRenderer() override {
    engine::ReleaseUiResources(this);  // the UI's textures die with this renderer
    // The renderer goes before the surface because it draws into that surface's memory.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SurfaceRenderer(const SurfaceRenderer&) = delete;
  SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

  // Covers both creation steps, since renderer_ stays null when the surface could not be made.
  bool ok() const { return renderer_ != nullptr; }
  SDL_Surface* surface() const { return surface_; }

  engine::Vec2 OutputSize() const override {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
  }
  void BeginFrame(engine::Color clear) override {
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }
  // The pixels are copied into the SDL texture and rgba is not freed here, so it stays the
  // caller's. Returns null when SDL cannot create the texture.
  std::shared_ptr<engine::Texture> CreateTexture(SDL_Surface* rgba) override {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, rgba);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto texture = std::make_shared<SdlTexture>(t);
    texture->width = rgba->w;
    texture->height = rgba->h;
    return texture;
  }
  void DrawGeometry(const engine::Texture* texture, std::span<const engine::RenderVertex> vertices,
                    std::span<const int> indices) override {
    // clear() keeps the capacity, so later draws reuse the same memory.
    verts_.clear();
    for (const engine::RenderVertex& v : vertices)
      verts_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    // The downcast is unchecked, so a texture passed here must come from a SurfaceRenderer's
    // CreateTexture. Without a texture the triangles take their plain vertex colours.
    SDL_Texture* t = texture ? static_cast<const SdlTexture*>(texture)->texture : nullptr;
    SDL_RenderGeometry(renderer_, t, verts_.data(), static_cast<int>(verts_.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }
  void SetClip(const engine::PixelRect* rect) override {
    if (!rect) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(renderer_, &r);
  }
  // SDL queues draw commands, so Pixel and SavePng may miss the latest ones until this flush has
  // run.
  void EndFrame() override { SDL_RenderFlush(renderer_); }

  bool SavePng(const std::string& path) const { return IMG_SavePNG(surface_, path.c_str()) == 0; }
  // RGBA of one output pixel.
  SDL_Color Pixel(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than w * 4. RGBA32 means the bytes R, G, B, A
    // in memory on any platform, so pixel x = 3 is bytes 12 to 15. Row 0 is the top, and x and y
    // are not range checked.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }

 private:
  // Owns the SDL texture. SDL_DestroyRenderer also frees the textures of its renderer, so the last
  // reference must be dropped before that.
  struct SdlTexture final : engine::Texture {
    explicit SdlTexture(SDL_Texture* t) : texture(t) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture); }
    SDL_Texture* texture;
  };

  // Must stay declared ahead of renderer_: members are initialised in declaration order, and the
  // renderer is created from this surface.
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> verts_;
};

// Keeps every draw call; textures are sized but hold no pixels.
class RecordingRenderer final : public engine::Renderer {
 public:
  // The vertices and indices are copies, as the spans only view the caller's memory. The texture
  // is a bare pointer and is not kept alive by the record.
  struct Call {
    const engine::Texture* texture;
    std::vector<engine::RenderVertex> vertices;
    std::vector<int> indices;
  };

  explicit RecordingRenderer(engine::Vec2 size) : size_(size) {}
  ~RecordingRenderer() override { engine::ReleaseUiResources(this); }

  engine::Vec2 OutputSize() const override { return size_; }
  // Only the draw calls start afresh; clips and texturesCreated go on adding up over the frames.
  void BeginFrame(engine::Color) override { calls.clear(); }
  std::shared_ptr<engine::Texture> CreateTexture(SDL_Surface* rgba) override {
    auto t = std::make_shared<engine::Texture>();
    t->width = rgba->w;
    t->height = rgba->h;
    ++texturesCreated;
    return t;
  }
  void DrawGeometry(const engine::Texture* texture, std::span<const engine::RenderVertex> vertices,
                    std::span<const int> indices) override {
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
  }
  // A null rect, which means no clipping, is recorded as four times -1 so that it still takes its
  // place in the list.
  void SetClip(const engine::PixelRect* rect) override { clips.push_back(rect ? *rect : engine::PixelRect{-1, -1, -1, -1}); }
  void EndFrame() override {}

  // Every triangle's vertices, in order, across the calls.
  std::vector<engine::RenderVertex> Triangles() const {
    // Indices count from the start of their own call's vertices, so they are resolved call by
    // call. A quad with indices 0, 1, 2, 2, 3, 0 comes out as six vertices, and three in a row
    // form one triangle.
    std::vector<engine::RenderVertex> out;
    for (const Call& c : calls)
      for (int i : c.indices) out.push_back(c.vertices[static_cast<size_t>(i)]);
    return out;
  }

  std::vector<Call> calls;
  std::vector<engine::PixelRect> clips;
  int texturesCreated = 0;

 private:
  engine::Vec2 size_;
};

}  // namespace uitest
