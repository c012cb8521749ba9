// The root of a UI tree: lays its subtree out on a portrait canvas of reference units and says
// where that canvas sits in the output. Canvases draw in ascending sortingOrder, so a higher
// order lies on top and takes the pointer first.
//
// Scaling: the canvas matches the viewport's width. Every phone shows the design's full 1080
// units across, and the height follows the aspect: 1440 units at 3:4, 1920 at 9:16, 2400 at
// 9:20. Layouts anchor to the edges they belong to, so taller phones get more room between the
// top and bottom bars instead of cropped sides.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {

// Where a canvas lies in the output: canvas units (origin bottom left, y up) to output pixels
// (origin top left, y down).
struct CanvasFrame {
  PixelRect viewport;
  float scale = 1;  // output pixels per canvas unit
  Vec2 size;        // the canvas in canvas units

  Vec2 ToPixels(Vec2 canvas) const {
    return {static_cast<float>(viewport.x) + canvas.x * scale,
            static_cast<float>(viewport.y + viewport.h) - canvas.y * scale};
  }
  Vec2 FromPixels(Vec2 pixels) const {
    return {(pixels.x - static_cast<float>(viewport.x)) / scale,
            (static_cast<float>(viewport.y + viewport.h) - pixels.y) / scale};
  }
  Affine2 ToPixelsMatrix() const {
    return {scale, 0, 0, -scale, static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h)};
  }
};

class Canvas : public Component {
  FILCH_COMPONENT(Canvas, Component)
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  Vec2 referenceResolution = kReferenceResolution;
  int32_t sortingOrder = 0;

  // The canvas laid over an output viewport (pixels, y down).
  CanvasFrame FrameFor(const PixelRect& viewport) const { return FrameFor(viewport, referenceResolution.x); }
  static CanvasFrame FrameFor(const PixelRect& viewport, float referenceWidth);
};

// The game viewport of the current window, in output pixels (y down).
PixelRect WindowViewport();
// Window pixels in the touch convention (origin bottom left, y up) and output pixels (y down).
Vec2 ScreenToPixels(Vec2 screen);
Vec2 PixelsToScreen(Vec2 pixels);

}  // namespace engine
