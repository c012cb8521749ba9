/*
 * Checks how outlines are split into convex pieces and how polylines are thinned. Each test runs a
 * table of inputs through one function of the shapes namespace. The pieces are judged by their
 * properties (convexity, corner count, winding, total area) rather than by exact vertices, so a
 * different but valid split still passes.
 */
#include "engine/physics/ShapeMath.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
namespace shapes = engine::shapes;

namespace {

// The sum is signed, so a clockwise piece would lower it and show up as lost area.
float TotalArea(const std::vector<std::vector<Vec2>>& pieces) {
  float a = 0;
  for (const auto& p : pieces) a += shapes::SignedArea(p);
  return a;
}

std::vector<Vec2> RegularPolygon(int n, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    float t = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

TEST(ShapeMath, OutlinesSplitIntoSmallConvexPiecesCoveringTheSameArea) {
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    float t = 2 * engine::kPi * static_cast<float>(i) / 10, r = i % 2 ? 0.4f : 1.0f;
    star.push_back({r * std::cos(t), r * std::sin(t)});
  }
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    // An upper bound, not the exact count: twelve corners cut once make two pieces with 14 corners
    // in all, within the limit of 8 each, so 3 leaves room.
    size_t maxPieces;
  } cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
      {"twelve-sided", RegularPolygon(12, 1), 3},
      {"star", star, 10},
      {"square with a doubled corner and a point on a side", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
  };
  for (const Case& c : cases) {
    auto pieces = shapes::DecomposeConvex(c.outline);
    ASSERT_FALSE(pieces.empty()) << c.name;
    EXPECT_LE(pieces.size(), c.maxPieces) << c.name;
    for (const auto& p : pieces) {
      EXPECT_TRUE(shapes::IsConvex(p)) << c.name;
      EXPECT_LE(p.size(), 8u) << c.name;
      EXPECT_GT(shapes::SignedArea(p), 0) << c.name << ": counter-clockwise";
      EXPECT_TRUE(shapes::IsUsablePiece(p)) << c.name;
    }
    // The clockwise square has area -1 while its piece counts +1, hence the absolute value.
    EXPECT_NEAR(TotalArea(pieces), std::fabs(shapes::SignedArea(c.outline)), 1e-4) << c.name;
  }
}

TEST(ShapeMath, OutlinesWithoutAreaGiveNoPieces) {
  // The 0.001 triangle does have an area, 5e-7, yet counts as none.
  const std::vector<std::vector<Vec2>> cases = {
      {}, {{0, 0}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {0.001f, 0}, {0, 0.001f}},
      {{0, 0}, {1, 0}, {std::nanf(""), 1}}};
  for (const auto& outline : cases) EXPECT_TRUE(shapes::DecomposeConvex(outline).empty()) << outline.size();
}

TEST(ShapeMath, PolylinesLoseNearDuplicatesButKeepTheirEnd) {
  struct Case {
    std::vector<Vec2> in, out;
  } cases[] = {
      {{{0, 0}, {0, 0}}, {{0, 0}}},
      {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
      {{{0, 0}, {0.001f, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
      {{{0, 0}, {1, 0}, {1.002f, 0}}, {{0, 0}, {1.002f, 0}}},
      {{{0, 0}, {std::nanf(""), 0}, {1, 0}}, {{0, 0}, {1, 0}}},
  };
  // Of two close points the earlier stays, unless the later one ends the line: 1.002 replaces 1.
  for (const Case& c : cases) EXPECT_EQ(shapes::MergeClosePoints(c.in), c.out) << c.in.size();
}

}  // namespace
