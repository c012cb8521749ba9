// Draws each frame (the engine's Draw moment): clears the output, draws every enabled Drawable
// of the live scenes through the main camera into the GameViewport (black bars outside it),
// then the overlay passes (the UI) in their order. Close-up cameras (Camera::targetWidth) draw
// into their textures first, in depth order.
//
// The application makes one for the run (engine/app/Application.cpp): on the window's
// SdlRenderer in a window, with no renderer headless, where it draws only the frames a
// screenshot asks for (DrawNextFrameInto).
//
// Later layers draw after the world through overlay passes:
//   int id = DrawModule::AddOverlayPass(100, [](Renderer& r, const PixelRect& viewport) {...});
// A pass gets the renderer with its clip set to the viewport, and may use r.textures() and a
// GeometryBatch. Passes are process-wide, so they can be added before any module exists.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Drawable;

using OverlayPass = std::function<void(Renderer&, const PixelRect& viewport)>;

class DrawModule : public EngineModule {
 public:
  explicit DrawModule(Engine& engine);
  ~DrawModule() override;
  DrawModule(const DrawModule&) = delete;
  DrawModule& operator=(const DrawModule&) = delete;

  // The module of the current run, if any.
  static DrawModule* Current();

  // The renderer of every frame (the window's); null draws nothing.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // Draws the coming frame into `target` as well (a screenshot); then forgets it.
  void DrawNextFrameInto(Renderer* target) { extraTarget_ = target; }

  // One whole frame into a renderer: clear, world, overlays.
  void DrawFrame(Renderer& renderer);
  // What the world pass would draw through the camera, in drawing order.
  static std::vector<Drawable*> CollectDrawables(const Camera& camera);

  // The picture a close-up camera drew this frame on `renderer` (for an overlay pass to show);
  // null before its first frame or when the renderer cannot draw into textures.
  std::shared_ptr<Texture> CameraTexture(const Camera& camera, const Renderer& renderer) const;

  // Passes run in ascending order (equal orders in the order added); answers an id to remove.
  static int AddOverlayPass(int order, OverlayPass pass);
  static void RemoveOverlayPass(int id);

  void Draw() override;

 private:
  void DrawWorld(Renderer& renderer, const Camera& camera, const PixelRect& viewport);
  void DrawCloseUps(Renderer& renderer);

  struct CloseUp {
    ObjectId camera;
    const Renderer* renderer;
    std::shared_ptr<Texture> texture;
  };
  std::vector<CloseUp> closeUps_;
  Engine& engine_;
  Renderer* renderer_ = nullptr;
  Renderer* extraTarget_ = nullptr;
};

}  // namespace engine
