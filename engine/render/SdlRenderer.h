// The back ends on SDL's 2D renderer: SdlRenderer draws on the window's SDL_Renderer (the GPU
// when there is one); SoftwareRenderer draws into an RGBA surface of its own with SDL's
// software renderer, for screenshots and previews, with or without a display.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Color;

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Draws on `renderer`; destroys it at the end only when `owns`.
  explicit SdlRenderer(SDL_Renderer* renderer, bool owns = false);
  ~SdlRenderer() override;

  Vec2 OutputSize() const override;
  void BeginFrame(Color clear) override;
  std::shared_ptr<Texture> CreateTexture(SDL_Surface* rgba) override;
  void DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                    std::span<const int> indices) override;
  void SetClip(const PixelRect* rect) override;
  // Runs what SDL queued, so the pixels are there when the frame ends.
  void EndFrame() override;

  SDL_Renderer* sdlRenderer() const { return renderer_; }

 protected:
  // Frees the textures, then the SDL renderer when owned; textures still held elsewhere free
  // nothing after this (SDL freed them with their renderer).
  void Shutdown();
  SDL_Renderer* renderer_ = nullptr;

 private:
  bool owns_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<SDL_Color> colours_;  // scratch: SDL wants 8-bit vertex colours
};

class SoftwareRenderer : public SdlRenderer {
 public:
  SoftwareRenderer(int width, int height);
  ~SoftwareRenderer() override;

  // False when the surface or SDL's software renderer could not be made (out of memory).
  bool ok() const { return renderer_ != nullptr; }
  // The pixels drawn so far (RGBA32).
  SDL_Surface* surface() const { return surface_; }
  // Writes the surface as a PNG; false with the reason in `error`.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;

 private:
  static SDL_Renderer* Make(SDL_Surface* surface);
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
