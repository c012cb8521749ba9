// Geometry behind the collider shapes: splitting a simple polygon into convex pieces Box2D
// accepts, and cleaning point lists of the near-duplicates its assertions abort on.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine::shapes {

// Box2D welds points closer than 0.0025 and aborts on edges and chains under 0.005; we keep
// every point at least this far from its neighbours.
inline constexpr float kMinPointDistance = 0.006f;

float SignedArea(const std::vector<Vec2>& outline);
bool IsConvex(const std::vector<Vec2>& ccwOutline);

// A closed outline without non-finite, near-duplicate or collinear points, counter-clockwise.
// Empty when fewer than three points (or no area) remain.
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline);

// Convex, counter-clockwise pieces of at most `maxVertices` vertices covering a simple polygon of
// either winding. A self-crossing outline gives the pieces found before the crossing stopped it.
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices = 8);

// Whether Box2D builds this convex piece as it is (enough distinct points, some area).
bool IsUsablePiece(const std::vector<Vec2>& piece);

// An open polyline with each point at least kMinPointDistance from the one before; the last
// point is kept (it replaces a close predecessor). Non-finite points are dropped.
std::vector<Vec2> MergeClosePoints(const std::vector<Vec2>& points);

}  // namespace engine::shapes
