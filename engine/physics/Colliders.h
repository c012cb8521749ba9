// The collider shapes: circle, box, any simple polygon (split into convex pieces) and an open
// polyline of edges. Shapes follow the object's scale; a circle takes the larger of x and y.
#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine {

class CircleCollider2D : public Collider2D {
  FILCH_COMPONENT(CircleCollider2D, Collider2D)
 public:
  float radius = 0.5f;

  void AppendShapeKey(std::vector<float>& key) const override;
  void BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const override;
};

class BoxCollider2D : public Collider2D {
  FILCH_COMPONENT(BoxCollider2D, Collider2D)
 public:
  Vec2 size = {1, 1};
  float edgeRadius = 0;  // rounds the corners outward (as an eight-sided outline)

  void AppendShapeKey(std::vector<float>& key) const override;
  void BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const override;
};

class PolygonCollider2D : public Collider2D {
  FILCH_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  // One closed outline, either winding; concave outlines are split into convex pieces.
  std::vector<Vec2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void SetPath(std::vector<Vec2> outline) { points = std::move(outline); }
  void AppendShapeKey(std::vector<float>& key) const override;
  void BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const override;
};

class EdgeCollider2D : public Collider2D {
  FILCH_COMPONENT(EdgeCollider2D, Collider2D)
 public:
  // An open polyline. Points closer than half a centimetre are merged; with fewer than two distinct
  // points the collider has no shape (and touches nothing) until it gets more.
  std::vector<Vec2> points = {{-0.5f, 0}, {0.5f, 0}};

  // Answers false (and keeps the points) when fewer than two are given.
  bool SetPoints(const std::vector<Vec2>& newPoints);
  int32_t pointCount() const { return static_cast<int32_t>(points.size()); }
  void AppendShapeKey(std::vector<float>& key) const override;
  void BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const override;
};

}  // namespace engine
