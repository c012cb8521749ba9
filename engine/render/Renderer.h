// The drawing interface every back end implements: the window's SDL renderer, the software
// renderer behind screenshots, and nothing at all in a headless run. Everything is drawn as
// textured triangles in output pixels (origin top left, y down, as SDL has it).
//
// Back ends: SdlRenderer (SdlRenderer.h) on the window, SoftwareRenderer (SoftwareRenderer.h)
// into a surface in memory. Each renderer keeps its own TextureCache of PNG assets (textures()).
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

struct SDL_Surface;

namespace engine {

struct RenderVertex {
  Vec2 position;  // output pixels, y down
  Color color = Color::White();
  Vec2 uv;        // 0..1 across the texture
};

class Renderer;
class TextureCache;

class Texture {
 public:
  virtual ~Texture() = default;
  int width = 0;
  int height = 0;
  const Renderer* owner = nullptr;  // a texture draws only on the renderer that made it
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  // Called with every renderer as it goes, so caches of its textures let them go first.
  static void AddDestroyListener(std::function<void(const Renderer*)> listener);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  virtual Vec2 OutputSize() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  // Copies the pixels of an RGBA32 surface into a texture of this renderer.
  virtual std::shared_ptr<Texture> CreateTexture(SDL_Surface* rgba) = 0;
  // Triangles by index; a null texture draws vertex colours only.
  virtual void DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                            std::span<const int> indices) = 0;
  // Limits drawing to a rectangle of the output; null lifts the limit.
  virtual void SetClip(const PixelRect* rect) = 0;
  virtual void EndFrame() = 0;

  // Render targets (the close-up cameras' pictures): a texture of this renderer that can be
  // drawn into and then drawn like any other. Null when the back end has none.
  virtual std::shared_ptr<Texture> CreateRenderTarget(int /*width*/, int /*height*/) { return nullptr; }
  // Draws into `target` (a render target of this renderer) until set back to null, the output.
  // The clip is lifted either way.
  virtual void SetRenderTarget(Texture* /*target*/) {}
  // Replaces every pixel of the render target drawn into with `color`, alpha included, so a
  // close-up may have a see-through backdrop.
  virtual void ClearTarget(Color /*color*/) {}

  // A solid rectangle in output pixels (blended by the colour's alpha).
  void FillRect(const PixelRect& rect, Color color);
  // PNG assets as textures of this renderer, loaded once (engine/render/TextureCache.h).
  TextureCache& textures();

 protected:
  // Back ends call this first in their destructor, while their textures can still be freed.
  void ReleaseTextures();

 private:
  std::unique_ptr<TextureCache> textures_;
};

// The part of the window the game fills: any portrait aspect from 9:20 to 3:4 is used whole;
// outside that range the game is letterboxed to the nearest bound, centred.
PixelRect GameViewport(Vec2 windowSize);
inline constexpr float kNarrowestAspect = 9.0f / 20.0f;
inline constexpr float kWidestAspect = 3.0f / 4.0f;

}  // namespace engine
