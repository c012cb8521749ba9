// The back end of screenshots and previews: draws into an RGBA surface in memory, with or
// without a display. A frame's triangles are recorded as they come and rasterised at
// EndFrame in horizontal bands on several threads, in submission order within each band, so
// the result is the same on any number of threads. Sprites, tiles and labels (axis-aligned
// quads) take a fast path; textures are sampled bilinearly unless drawn texel for pixel.
// Blending is SDL's BLEND: source over, by the source's alpha.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class SoftwareRenderer final : public Renderer {
 public:
  SoftwareRenderer(int width, int height);
  ~SoftwareRenderer() override;

  // False when the surface could not be made (out of memory, or no size).
  bool ok() const { return surface_ != nullptr; }
  // The pixels (ARGB8888), with everything submitted so far drawn.
  SDL_Surface* surface();
  // Writes the pixels as a PNG; false with the reason in `error`.
  bool SavePng(const std::string& path, std::string* error = nullptr);
  // Threads that share the rasterising (1 draws on the caller's thread only).
  void SetThreads(int threads) { threads_ = threads < 1 ? 1 : threads; }

  Vec2 OutputSize() const override;
  void BeginFrame(Color clear) override;
  std::shared_ptr<Texture> CreateTexture(SDL_Surface* rgba) override;
  void DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                    std::span<const int> indices) override;
  void SetClip(const PixelRect* rect) override;
  void EndFrame() override { Flush(); }
  std::shared_ptr<Texture> CreateRenderTarget(int width, int height) override;
  void ClearTarget(Color color) override;
  void SetRenderTarget(Texture* target) override;
  // Rasterises what was recorded.
  void Flush();

  struct Primitive;

 private:
  void RasteriseBand(int y0, int y1) const;
  // Where drawing lands now: the surface, or a render target's texels.
  struct Target {
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
  };
  Target Current() const;

  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;  // of what is drawn into now
  Texture* target_ = nullptr;
  int threads_ = 1;
  PixelRect clip_;
  std::vector<Primitive> primitives_;
  std::vector<std::shared_ptr<const Texture>> keep_;  // textures drawn this frame stay alive
};

}  // namespace engine
