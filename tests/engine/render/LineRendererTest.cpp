/*
 * Checks the triangle mesh built for a line, straight from points and a style, and then the
 * component that feeds it, through drawn pixels. The mesh tests rely on the vertex order: four
 * vertices for each piece of the strip come first, and the fans that round the corners follow.
 * Widths, colours and texture coordinates are compared with values interpolated by hand along the
 * line's length.
 */
#include "engine/render/LineRenderer.h"
#include "tests/engine/render/RenderFixtures.h"

#include <cmath>

using engine::BuildLineMesh;
using engine::Color;
using engine::LineMesh;
using engine::LineStyle;
using engine::Vec2;

namespace {

// Half the strip's width at a point of the axis: the farthest vertex there.
float HalfWidthAt(const LineMesh& m, Vec2 axisPoint, Vec2 normal) {
  // Stays -1 when no vertex lies at the asked point, which no expected width can match.
  float best = -1;
  for (Vec2 p : m.positions) {
    Vec2 d = p - axisPoint;
    // The normal turned by a quarter is the line's direction, so this is how far the vertex lies
    // along the line from the asked point. The normal must have length 1 for the result to be a
    // distance.
    float along = std::fabs(Vec2::Dot(d, Vec2{normal.y, -normal.x}));
    if (along < 1e-4f) best = std::max(best, std::fabs(Vec2::Dot(d, normal)));
  }
  return best;
}

TEST(LineMesh, WidthAndColourRunFromStartToEndAlongTheLength) {
  LineStyle style;
  style.startWidth = 1;
  style.endWidth = 3;
  style.startColor = {1, 0, 0, 1};
  style.endColor = {0, 0, 1, 0};
  // Uneven points: interpolation follows the distance along the line, not the point index.
  const Vec2 pts[] = {{0, 0}, {2, 0}, {8, 0}};
  LineMesh m;
  BuildLineMesh(pts, style, m);
  struct Case {
    float x, halfWidth;
  };
  // At x 2 the line has run 2 of 8 units, so the width is 1 + 0.25 * 2 = 1.5 and half of it 0.75.
  // Going by the point index would give 1 instead.
  for (Case c : {Case{0, 0.5f}, Case{2, 0.75f}, Case{8, 1.5f}}) {
    EXPECT_NEAR(HalfWidthAt(m, {c.x, 0}, {0, 1}), c.halfWidth, 1e-4f) << "x = " << c.x;
  }
  for (size_t i = 0; i < m.positions.size(); ++i) {
    float t = m.positions[i].x / 8;
    EXPECT_NEAR(m.colors[i].r, 1 - t, 1e-4f);
    EXPECT_NEAR(m.colors[i].a, 1 - t, 1e-4f);
  }
  EXPECT_EQ(m.indices.size() % 3, 0u);
  for (int i : m.indices) EXPECT_LT(size_t(i), m.positions.size());
}

TEST(LineMesh, ACornerIsRoundedOnItsOuterSide) {
  LineStyle style;
  style.startWidth = style.endWidth = 1;
  style.joinSegments = 8;
  const Vec2 pts[] = {{0, 0}, {4, 0}, {4, 4}};  // a left turn at (4, 0)
  LineMesh m;
  BuildLineMesh(pts, style, m);
  // The two straight pieces give 8 vertices; the rest is the wedge around the corner.
  ASSERT_GT(m.positions.size(), 8u);
  int rim = 0;
  // The wedge's vertices come after the eight of the straight pieces. Those on the rim lie half
  // the width from the corner, to its right and below, because a left turn opens its gap on the
  // right-hand side.
  for (size_t i = 8; i < m.positions.size(); ++i) {
    Vec2 d = m.positions[i] - Vec2{4, 0};
    if (d.SqrLength() < 1e-8f) continue;  // the fan's centre
    ++rim;
    EXPECT_NEAR(d.Length(), 0.5f, 1e-4f);
    EXPECT_GE(d.x, -1e-4f) << "the wedge lies outside the turn";
    EXPECT_LE(d.y, 1e-4f);
  }
  EXPECT_GE(rim, 3) << "a quarter turn takes several steps";
  // A point in the gap between the two pieces (outside the corner) is covered by a triangle.
  auto covered = [&](Vec2 p) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      Vec2 a = m.positions[size_t(m.indices[t])], b = m.positions[size_t(m.indices[t + 1])],
           c = m.positions[size_t(m.indices[t + 2])];
      // The point is inside when the three cross products do not differ in sign, whichever way the
      // triangle winds; a point on an edge gives zero and counts as covered.
      float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
      bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
      if (!(neg && pos)) return true;
    }
    return false;
  };
  // This point is about 0.42 from the corner, within the radius of 0.5. The next is about 0.64
  // away, where a sharp mitred corner would still cover it and a round one does not.
  EXPECT_TRUE(covered({4.3f, -0.3f}));
  EXPECT_FALSE(covered({4.45f, -0.45f})) << "beyond the rounded edge";
}

TEST(LineMesh, TileModeRepeatsTheTextureEveryTileLength) {
  LineStyle style;
  style.textureMode = engine::LineTextureMode::Tile;
  style.tileLength = 1;
  const Vec2 pts[] = {{0, 0}, {2.5f, 0}};
  LineMesh m;
  BuildLineMesh(pts, style, m);
  ASSERT_EQ(m.positions.size(), 12u) << "three pieces: two whole repeats and a half";
  std::vector<std::pair<float, float>> spans;
  // The first two vertices of each piece hold its start and end along the texture. Each piece
  // starts again at 0, and the last ends at 0.5 because half a tile is left.
  for (size_t q = 0; q < 3; ++q) spans.push_back({m.uvs[q * 4].x, m.uvs[q * 4 + 1].x});
  EXPECT_EQ(spans, (std::vector<std::pair<float, float>>{{0, 1}, {0, 1}, {0, 0.5f}}));
}

TEST(LineMesh, ATiledLineIsCutIntoAtMostTheCapOfPieces) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    float tileLength;
    size_t pieces;  // quads along the line: one per repeat, or one per segment when stretched
  };
  // 4095.5 repeats round up to 4096 pieces and are still tiled. The scaled rig would need 60000 /
  // 0.6 = 100000, so it is stretched with one quad for each of its two segments. Two legs of 3e38
  // add up past the largest float, about 3.4e38, and nothing is built.
  const Case cases[] = {
      {"an arm's length", {{0, 0}, {3, 0}}, 0.6f, 5},
      {"just under the cap", {{0, 0}, {4095.5f, 0}}, 1.0f, 4096},
      {"a rig scaled by ten thousand", {{0, 0}, {30000, 0}, {30000, 30000}}, 0.6f, 2},
      {"a length that overflows to infinity", {{0, 0}, {3e38f, 0}, {3e38f, 3e38f}}, 0.6f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineStyle style;
    style.textureMode = engine::LineTextureMode::Tile;
    style.tileLength = c.tileLength;
    LineMesh m;
    BuildLineMesh(c.points, style, m);
    // Joins add a fan per corner; the strip's pieces are the rest, four vertices each.
    size_t quads = 0;
    // Counts groups of four whose first vertex is on one side of the texture and whose third is on
    // the other, and stops at the first group that breaks the pattern, where the fans begin.
    for (size_t v = 0; v + 3 < m.uvs.size() && m.uvs[v].y == 0 && m.uvs[v + 2].y == 1; v += 4) ++quads;
    EXPECT_EQ(quads, c.pieces);
    for (Vec2 p : m.positions) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

TEST(LineMesh, DegenerateLinesBuildNothing) {
  LineStyle style;
  LineMesh m;
  const Vec2 one[] = {{1, 1}};
  const Vec2 same[] = {{1, 1}, {1, 1}, {1, 1}};
  const Vec2 bad[] = {{0, 0}, {NAN, 1}};
  // One point has no segment, equal points give no direction, and a NaN coordinate leaves the
  // length undefined. The spans let arrays of different sizes share the loop.
  for (std::span<const Vec2> pts : {std::span<const Vec2>(one), std::span<const Vec2>(same), std::span<const Vec2>(bad)}) {
    BuildLineMesh(pts, style, m);
    EXPECT_TRUE(m.indices.empty());
  }
}

class LineRendererTest : public rendertest::RenderTest {};

TEST_F(LineRendererTest, PointsCanBeSetOneByOneAndDrawnInLocalSpace) {
  LoadScene(R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Arm", "position": [0, 0.5, 0], "components": [{"type": "LineRenderer", "useWorldSpace": false,
      "startWidth": 0.2, "endWidth": 0.2, "startColor": [1, 1, 0, 1], "endColor": [1, 1, 0, 1]}]}]})");
  auto* line = engine.activeScene()->Find("Arm")->GetComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-0.4f, 0, 0});
  line->SetPosition(1, {0.4f, 0, 0});
  line->SetPosition(2, {9, 9, 0});  // outside: ignored
  EXPECT_EQ(line->positionCount(), 2);
  // The new third point repeats the second, so the last segment has no length and the drawn line
  // stays the same.
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(2), (engine::Vec3{0.4f, 0, 0})) << "new points copy the last";

  engine::SoftwareRenderer out(100, 200);
  draw.DrawFrame(out);
  // The object's position lifts the line half a unit: 50 pixels above the centre.
  EXPECT_EQ(rendertest::PixelAt(out.surface(), 50, 50), (rendertest::Rgba{255, 255, 0, 255}));
  // The centre stays black because the points are taken relative to the object, not to the world.
  // The width of 0.2 is 20 pixels, rows 40..60, so row 35 is clear of the line.
  EXPECT_EQ(rendertest::PixelAt(out.surface(), 50, 100), (rendertest::Rgba{0, 0, 0, 255}));
  EXPECT_EQ(rendertest::PixelAt(out.surface(), 50, 35), (rendertest::Rgba{0, 0, 0, 255})) << "wider than 0.2";
}

}  // namespace
