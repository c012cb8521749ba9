// A sprite in the world: a PNG drawn centred on its object, tinted, optionally mirrored, at
// pixelsPerUnit texels per world unit; or tiled over `size` world units (a track, a dotted
// segment). Its per-renderer material properties give it an outline around the sprite's alpha
// shape (the arm's obstacles light up when wrapped) and a scrolling texture offset.
#pragma once

#include "engine/core/Value.h"
#include "engine/render/Drawable.h"

namespace engine {

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Drawable {
  FILCH_COMPONENT(SpriteRenderer, Drawable)
 public:
  AssetPath sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size = {1, 1};  // world units, for Tiled
  float pixelsPerUnit = 100;

  // Outline material properties ("_OutlineSize" in texels, "_OutlineColor"); drawn only
  // while `outline` is on and the size is above zero: around the alpha shape in Simple mode, as a
  // frame around the tiled area in Tiled mode.
  bool outline = false;
  float outlineSize = 0;
  Color outlineColor = Color::White();
  // A soft outline is a light: it reaches kSoftSpread times the size and fades out as it goes.
  bool outlineSoft = false;
  static constexpr float kSoftSpread = 3;
  // "_MainTex" offset in texture widths and heights, y up: the picture scrolls inside the
  // sprite's rectangle and wraps around. Simple mode only.
  Vec2 textureOffset;

  void SetSprite(AssetPath s) { sprite = std::move(s); }
  void SetColor(Color c) { color = c; }
  void SetFlipX(bool on) { flipX = on; }
  void SetFlipY(bool on) { flipY = on; }
  void SetSize(Vec2 s) { size = s; }
  void SetOutline(bool on) { outline = on; }
  // Material properties by name ("_OutlineSize", "_OutlineColor"), as gameplay code sets them.
  void SetFloat(std::string name, float value);
  void SetColorProperty(std::string name, Color value);
  void SetTextureOffset(std::string name, Vec2 offset);

  // The sprite's size in world units before the transform's scale (size when tiled); zero
  // while the texture is not loaded or missing.
  Vec2 LocalSize(TextureCache& textures);

  void Draw(DrawContext& context) override;
};

}  // namespace engine

FILCH_ENUM_NAMES(engine::SpriteDrawMode, "Simple", "Tiled")
