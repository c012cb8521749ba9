// A polyline in the world (the thief's arm, a rope, a dotted hint path): a strip whose width
// and colour run from the start values to the end values along its length, with rounded
// joins at the corners. Points are world positions, or local to the object when
// useWorldSpace is off; z is ignored.
#pragma once

#include "engine/core/Value.h"
#include "engine/render/Drawable.h"

#include <span>
#include <vector>

namespace engine {

enum class LineTextureMode { Stretch, Tile };

// The triangles of a line in the plane of its points.
struct LineMesh {
  std::vector<Vec2> positions;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  std::vector<int> indices;
};

struct LineStyle {
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  LineTextureMode textureMode = LineTextureMode::Stretch;
  float tileLength = 1;   // world units per texture repeat, in Tile mode
  int joinSegments = 6;   // triangles per rounded corner, at most
};

// Builds the strip of a polyline. Width and colour are interpolated by the distance along the
// line; points closer together than a hair are merged.
// The most texture repeats one tiled line is cut into; a longer line draws its texture stretched.
inline constexpr double kMaxLineTiles = 4096;

void BuildLineMesh(std::span<const Vec2> points, const LineStyle& style, LineMesh& out);

class LineRenderer : public Drawable {
  FILCH_COMPONENT(LineRenderer, Drawable)
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  AssetPath texture;  // optional: the strip samples it (u along the line, v across)
  LineTextureMode textureMode = LineTextureMode::Stretch;
  float tileLength = 1;

  int32_t positionCount() const { return static_cast<int32_t>(positions.size()); }
  // Grows with copies of the last point (or the origin), or drops points from the end.
  void SetPositionCount(int32_t count);
  // Out-of-range indices are logged and ignored.
  void SetPosition(int32_t index, Vec3 position);
  Vec3 GetPosition(int32_t index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void SetWidth(float start, float end) { startWidth = start, endWidth = end; }
  void SetColors(Color start, Color end) { startColor = start, endColor = end; }
  void SetStartColor(Color c) { startColor = c; }
  void SetEndColor(Color c) { endColor = c; }

  // The points in world units, as drawn.
  std::vector<Vec2> WorldPoints() const;

  void Draw(DrawContext& context) override;

 private:
  LineMesh mesh_;  // kept between frames so drawing does not allocate
  std::vector<RenderVertex> vertices_;
};

}  // namespace engine

FILCH_ENUM_NAMES(engine::LineTextureMode, "Stretch", "Tile")
