// Base of every component the world camera draws: sprites, lines, particles, and any later
// drawer (a skeleton's mesh) that derives from it. The draw module collects the enabled ones of
// live scenes each frame, orders them by sorting layer, then sortingOrder, then hierarchy
// order, and calls Draw with the camera's projection.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Renderer.h"

#include <string>
#include <string_view>

namespace engine {

class Camera;
class TextureCache;

// The fixed table of sorting layers, back to front.
enum class SortingLayer { Background, Default, Foreground, Effects };
int SortingLayerIndex(std::string_view name);  // -1 when not in the table
const char* SortingLayerName(SortingLayer layer);

struct DrawContext {
  Renderer& renderer;
  GeometryBatch& batch;
  TextureCache& textures;
  const Camera& camera;
  Affine2 worldToPixels;   // through the camera into the viewport
  PixelRect viewport;      // output pixels the world fills
  float pixelsPerUnit = 1; // output pixels per world unit (vertically)

  // Whether a rectangle of output pixels can show anything inside the viewport.
  bool Visible(Vec2 min, Vec2 max) const {
    return max.x >= static_cast<float>(viewport.x) && min.x <= static_cast<float>(viewport.x + viewport.w) &&
           max.y >= static_cast<float>(viewport.y) && min.y <= static_cast<float>(viewport.y + viewport.h);
  }
};

class Drawable : public Component {
  FILCH_COMPONENT(Drawable, Component)
 public:
  SortingLayer sortingLayer = SortingLayer::Default;
  int32_t sortingOrder = 0;

  // Sets the layer by its name in the table; an unknown name is logged and keeps the layer.
  bool SetSortingLayerName(std::string name);
  std::string sortingLayerName() const { return SortingLayerName(sortingLayer); }
  void SetSortingOrder(int32_t order) { sortingOrder = order; }

  virtual void Draw(DrawContext& context) = 0;
};

}  // namespace engine

FILCH_ENUM_NAMES(engine::SortingLayer, "Background", "Default", "Foreground", "Effects")
