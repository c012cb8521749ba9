#include "engine/physics/ShapeMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::shapes {

namespace {

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b); }

// Twice the triangle's area under which three points count as one line.
constexpr float kCollinear = 1e-7f;

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Points on the border count as inside: such a triangle is no ear.
  return Vec2::Cross(b - a, p - a) >= -kCollinear && Vec2::Cross(c - b, p - b) >= -kCollinear &&
         Vec2::Cross(a - c, p - c) >= -kCollinear;
}

}  // namespace

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Vec2::Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (Cross3(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -kCollinear) return false;
  return true;
}

std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline) {
  std::vector<Vec2> p;
  p.reserve(outline.size());
  for (Vec2 v : outline) {
    if (!Finite(v)) continue;
    if (!p.empty() && Vec2::Distance(p.back(), v) < kMinPointDistance) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && Vec2::Distance(p.front(), p.back()) < kMinPointDistance) p.pop_back();
  // Drop collinear points until none is left; each pass removes at least one or ends.
  bool removed = true;
  while (removed && p.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      size_t n = p.size();
      Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (std::fabs(Cross3(a, b, c)) <= kCollinear * (1 + (c - a).SqrLength())) {
        p.erase(p.begin() + static_cast<long>(i));
        removed = true;
        --i;
      }
    }
  }
  if (p.size() < 3) return {};
  float area = SignedArea(p);
  if (std::fabs(area) < 1e-6f) return {};
  if (area < 0) std::reverse(p.begin(), p.end());
  return p;
}

std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices) {
  std::vector<Vec2> p = CleanOutline(outline);
  std::vector<std::vector<Vec2>> out;
  if (p.empty()) return out;
  if (maxVertices < 3) maxVertices = 3;
  if (IsConvex(p) && static_cast<int>(p.size()) <= maxVertices) {
    out.push_back(p);
    return out;
  }

  // Ear clipping into triangles (as indices into p)...
  std::vector<std::vector<int>> pieces;
  std::vector<int> ring(p.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
      if (Cross3(p[a], p[b], p[c]) <= kCollinear) continue;  // reflex or flat corner
      bool ear = true;
      for (int k : ring) {
        if (k == a || k == b || k == c) continue;
        if (InTriangle(p[static_cast<size_t>(k)], p[a], p[b], p[c])) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  if (ring.size() == 3 && Cross3(p[ring[0]], p[ring[1]], p[ring[2]]) > kCollinear) pieces.push_back(ring);

  // ...then merged back across their diagonals while the union stays convex and small enough.
  auto toPoints = [&p](const std::vector<int>& idx) {
    std::vector<Vec2> v;
    v.reserve(idx.size());
    for (int i : idx) v.push_back(p[static_cast<size_t>(i)]);
    return v;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto& A = pieces[i];
        const auto& B = pieces[j];
        if (static_cast<int>(A.size() + B.size()) - 2 > maxVertices) continue;
        for (size_t ai = 0; ai < A.size() && !merged; ++ai) {
          int u = A[ai], v = A[(ai + 1) % A.size()];
          for (size_t bi = 0; bi < B.size(); ++bi) {
            if (B[bi] != v || B[(bi + 1) % B.size()] != u) continue;
            // A walked from v round to u, then B's vertices strictly between u and v.
            std::vector<int> joined;
            for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(ai + 1 + k) % A.size()]);
            for (size_t k = 2; k < B.size(); ++k) joined.push_back(B[(bi + k) % B.size()]);
            if (IsConvex(toPoints(joined))) {
              pieces[i] = std::move(joined);
              pieces.erase(pieces.begin() + static_cast<long>(j));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
  for (const auto& piece : pieces) out.push_back(toPoints(piece));
  return out;
}

bool IsUsablePiece(const std::vector<Vec2>& piece) {
  if (piece.size() < 3 || piece.size() > 8) return false;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (!Finite(piece[i])) return false;
    for (size_t j = i + 1; j < piece.size(); ++j)
      if (Vec2::Distance(piece[i], piece[j]) < kMinPointDistance * 0.5f) return false;
  }
  return std::fabs(SignedArea(piece)) > 1e-6f;
}

std::vector<Vec2> MergeClosePoints(const std::vector<Vec2>& points) {
  std::vector<Vec2> finite;
  finite.reserve(points.size());
  for (Vec2 v : points)
    if (Finite(v)) finite.push_back(v);
  std::vector<Vec2> out;
  out.reserve(finite.size());
  for (Vec2 v : finite)
    if (out.empty() || Vec2::Distance(out.back(), v) >= kMinPointDistance) out.push_back(v);
  // The last point is where the line ends (the hand at the arm's tip): keep it exactly when it
  // was merged into a point before it.
  if (out.size() >= 2 && out.back() != finite.back() &&
      Vec2::Distance(out[out.size() - 2], finite.back()) >= kMinPointDistance)
    out.back() = finite.back();
  return out;
}

}  // namespace engine::shapes
