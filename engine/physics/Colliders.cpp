/*
 * Turns the shape fields of each collider type into pieces in the body's space: circles, convex
 * polygons and single edges. Each type supplies a flat key of its fields, which shows when the
 * shapes need rebuilding, and a builder that adds the offset, maps the points by `toBody` and
 * tidies the result. A new field that affects the shape has to go into both, or a change to it at
 * run time goes unnoticed.
 */
#include "engine/physics/Colliders.h"

#include "engine/physics/ShapeMath.h"

#include <cmath>

namespace engine {

// Does nothing when run. A reference to it makes the linker take this object file from a static
// library, and the registrations below with it.
void LinkPhysicsComponents() {}

namespace {

// How much the object's space scales lengths: the larger of its two axes, as circles scale.
float MaxScale(const Affine2& m) {
  // Compares the lengths of the two mapped axes: a scale of 2 by 3 gives 3, and rotation does not
  // alter it.
  return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// The count goes first, so that a change in the number of points shows in the key as well as a
// change in their values.
void AppendPoints(std::vector<float>& key, const std::vector<Vec2>& pts) {
  key.push_back(static_cast<float>(pts.size()));
  for (Vec2 p : pts) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

// Points that are not numbers go on as one piece for the physics module to refuse (and say so):
// the outline helpers below would quietly lose them.
bool PassUnfit(std::vector<Vec2>& pts, Collider2D::Piece::Kind kind, std::vector<Collider2D::Piece>& out) {
  for (Vec2 p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      // Moves the points out, so a caller must return on true and not use its list again.
      out.push_back({kind, std::move(pts), 0});
      return true;
    }
  return false;
}

}  // namespace

// ---- circle

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius, TypeBuilder<CircleCollider2D>::Bound::NonNegative); }
FILCH_REGISTER(CircleCollider2D)

void CircleCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.insert(key.end(), {radius, offset.x, offset.y});
}

void CircleCollider2D::BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const {
  float r = std::fabs(radius) * MaxScale(toBody);
  if (!std::isfinite(r)) return out.push_back({Piece::Kind::Circle, {toBody.Apply(offset)}, r});
  // The floor keeps a circle of zero radius or zero scale as a tiny shape rather than none.
  out.push_back({Piece::Kind::Circle, {toBody.Apply(offset)}, std::max(r, 1e-4f)});
}

// ---- box

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size).Field("edgeRadius", &BoxCollider2D::edgeRadius);
}
FILCH_REGISTER(BoxCollider2D)

void BoxCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.insert(key.end(), {size.x, size.y, edgeRadius, offset.x, offset.y});
}

void BoxCollider2D::BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  std::vector<Vec2> local;
  if (edgeRadius > 0) {
    // The rounded box drawn as the octagon around it: each corner cut where it touches the arc.
    float r = edgeRadius, k = r * (std::sqrt(2.0f) - 1);
    // For a 2 by 2 box with radius 0.5, k is about 0.207, so the right side runs from (1.5,
    // -1.207) to (1.5, 1.207) and the next corner is (1.207, 1.5).
    local = {{hx + r, -hy - k}, {hx + r, hy + k}, {hx + k, hy + r}, {-hx - k, hy + r},
             {-hx - r, hy + k}, {-hx - r, -hy - k}, {-hx - k, -hy - r}, {hx + k, -hy - r}};
  } else {
    local = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
  }
  std::vector<Vec2> pts;
  for (Vec2 p : local) pts.push_back(toBody.Apply(p + offset));
  if (PassUnfit(pts, Piece::Kind::Polygon, out)) return;
  pts = shapes::CleanOutline(pts);
  // An outline that is not usable, such as a box flattened by its size, adds no piece.
  if (shapes::IsUsablePiece(pts)) out.push_back({Piece::Kind::Polygon, std::move(pts), 0});
}

// ---- polygon

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) { t.Field("points", &PolygonCollider2D::points); }
FILCH_REGISTER(PolygonCollider2D)

void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.insert(key.end(), {offset.x, offset.y});
  AppendPoints(key, points);
}

void PolygonCollider2D::BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const {
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (Vec2 p : points) pts.push_back(toBody.Apply(p + offset));
  if (PassUnfit(pts, Piece::Kind::Polygon, out)) return;
  // Parts are tested one by one, so a sliver from the split is dropped without losing the rest.
  for (auto& piece : shapes::DecomposeConvex(pts))
    if (shapes::IsUsablePiece(piece)) out.push_back({Piece::Kind::Polygon, std::move(piece), 0});
}

// ---- edge

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) { t.Field("points", &EdgeCollider2D::points); }
FILCH_REGISTER(EdgeCollider2D)

bool EdgeCollider2D::SetPoints(const std::vector<Vec2>& newPoints) {
  if (newPoints.size() < 2) return false;
  points = newPoints;
  return true;
}

void EdgeCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.insert(key.end(), {offset.x, offset.y});
  AppendPoints(key, points);
}

void EdgeCollider2D::BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const {
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (Vec2 p : points) pts.push_back(toBody.Apply(p + offset));
  if (PassUnfit(pts, Piece::Kind::Edge, out)) return;
  pts = shapes::MergeClosePoints(pts);
  // Four points give three edges, with none closing the line. Writing i + 1 < size keeps an empty
  // list from wrapping the unsigned size.
  for (size_t i = 0; i + 1 < pts.size(); ++i) out.push_back({Piece::Kind::Edge, {pts[i], pts[i + 1]}, 0});
}

}  // namespace engine
