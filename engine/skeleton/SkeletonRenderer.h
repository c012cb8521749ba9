// Draws the SkeletonAnimation of its scene object: one textured quad per visible slot, in slot
// order, through the drawing interface. Skeletons are drawn by sorting order (lower first), then
// in scene order.
#pragma once

#include "engine/render/Drawable.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SkeletonRenderer : public Drawable {
  FILCH_COMPONENT(SkeletonRenderer, Drawable)
 public:
  Color color = Color::White();
  // Slots drawn by someone else (a hand level draws the thief's stretching arm itself).
  std::vector<std::string> hiddenSlots;

  // Drawn by the world camera among the sprites, by sorting layer and order.
  void Draw(DrawContext& context) override;
};

// World point (y up) to output pixel (y down).
using WorldToPixels = std::function<Vec2(Vec2)>;
// The texture of an asset path ("art/thief_head.png"), or null when it cannot be had.
using TextureSource = std::function<const Texture*(const std::string& assetPath)>;

// Consecutive slots that share a texture.
struct SkeletonBatch {
  std::string texture;
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
};

// Appends the skeleton's visible attachments, posed by its current world transforms, to `out`.
void BuildSkeletonGeometry(const Skeleton& skeleton, const WorldToPixels& toPixels, std::vector<SkeletonBatch>& out,
                           const std::vector<std::string>& hiddenSlots = {});

// Draws every active SkeletonRenderer of the live scenes. A texture the source cannot give is
// logged once and its quads are skipped.
void DrawSkeletons(Renderer& renderer, const WorldToPixels& toPixels, const TextureSource& textures);

}  // namespace engine
