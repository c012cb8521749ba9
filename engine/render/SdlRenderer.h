// The window's back end: draws on the window's SDL_Renderer (the GPU when there is one) with
// SDL_RenderGeometry. Screenshots and previews use SoftwareRenderer instead.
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
  std::shared_ptr<Texture> CreateRenderTarget(int width, int height) override;
  void ClearTarget(Color color) override;
  void SetRenderTarget(Texture* target) override;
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

}  // namespace engine
