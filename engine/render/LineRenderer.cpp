/*
 * Turns a list of points into a coloured, optionally textured strip of triangles and queues it for
 * drawing. Draw converts the points to world units, copies the style fields into a LineStyle, has
 * BuildLineMesh fill mesh_, maps the result to output pixels and passes it to the batch.
 * BuildLineMesh depends on nothing but its arguments: it lays quads along the segments first and
 * then fans at the corners, taking width, colour and texture position from the distance along the
 * line.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("texture", &LineRenderer::texture)
      .Field("textureMode", &LineRenderer::textureMode)
      .Field("tileLength", &LineRenderer::tileLength)
      .Method("SetPositionCount", &LineRenderer::SetPositionCount)
      .Method("SetPosition", &LineRenderer::SetPosition)
      .Method("SetWidth", &LineRenderer::SetWidth)
      .Method("SetColors", &LineRenderer::SetColors)
      .Method("SetStartColor", &LineRenderer::SetStartColor)
      .Method("SetEndColor", &LineRenderer::SetEndColor);
}
FILCH_REGISTER(LineRenderer)

void LineRenderer::SetPositionCount(int32_t count) {
  count = std::max(count, 0);
  // Copied out before the resize, which may move the storage. Growing from 2 points to 4 adds two
  // copies of the last one; BuildLineMesh merges such repeats, so the picture stays the same until
  // SetPosition moves them.
  Vec3 fill = positions.empty() ? Vec3{} : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int32_t index, Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning(gameObject()->name + ": line point " + std::to_string(index) + " is outside its " +
                 std::to_string(positionCount()) + " points; ignored");
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int32_t index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> out;
  out.reserve(positions.size());
  if (useWorldSpace) {
    for (const Vec3& p : positions) out.push_back(p.xy());
  } else {
    Affine2 m = transform().LocalToWorld();
    for (const Vec3& p : positions) out.push_back(m.Apply(p.xy()));
  }
  return out;
}

void BuildLineMesh(std::span<const Vec2> input, const LineStyle& style, LineMesh& out) {
  out.positions.clear();
  out.colors.clear();
  out.uvs.clear();
  out.indices.clear();

  // The distance is measured from the last point kept, not the last one read, so a run of tiny
  // steps still yields a point once it has moved far enough. Points with a NaN or infinite
  // coordinate are dropped, and the line joins their neighbours directly.
  constexpr float kMerge = 1e-5f;
  std::vector<Vec2> pts;
  pts.reserve(input.size());
  for (Vec2 p : input)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (pts.empty() || (p - pts.back()).SqrLength() > kMerge * kMerge))
      pts.push_back(p);
  if (pts.size() < 2) return;

  // Distance from the start of the line to each point: (0,0), (3,0), (3,4) gives 0, 3, 7. Merging
  // has removed zero-length steps, so the directions normalised below are well defined.
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
  const float total = along.back();
  // Written as a negation so that a NaN total is rejected too. It also protects the divisions by
  // total below.
  if (!(total > 0) || !std::isfinite(total)) return;  // an infinite line has no drawable shape

  // A runaway length (a rig scaled up ten thousand times) must not turn one line into millions of
  // pieces: past the cap the texture is stretched over the line, as a tiled sprite's is.
  const bool wantsTiles = style.textureMode == LineTextureMode::Tile && style.tileLength > 1e-4f;
  const bool tile = wantsTiles && static_cast<double>(total) / style.tileLength <= kMaxLineTiles;
  // Clamped at zero because a negative width would swap the two sides of the strip.
  auto width = [&](float s) { return std::max(0.0f, Lerp(style.startWidth, style.endWidth, s / total)); };
  auto colour = [&](float s) { return Color::Lerp(style.startColor, style.endColor, s / total); };
  auto vertex = [&](Vec2 p, float s, Vec2 uv) {
    out.positions.push_back(p);
    out.colors.push_back(colour(s));
    out.uvs.push_back(uv);
    return static_cast<int>(out.positions.size()) - 1;
  };

  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 d = (pts[i + 1] - pts[i]).Normalized();
    // The direction turned a quarter left. The side at +n gets v = 0 and the side at -n gets v =
    // 1; the joins below rely on this.
    Vec2 n{-d.y, d.x};
    // Pieces of the segment: one, or one per texture repeat when tiling.
    float sa = along[i];
    while (sa < along[i + 1] - 1e-6f) {
      float sb = along[i + 1];
      float ua = sa / total, ub = sb / total;
      if (tile) {
        // Index of the repeat that sa lies in, counted from the start of the line so the pattern
        // runs on through corners. The small nudge stops a border that rounded down from yielding
        // a sliver. With tileLength 1, a segment from 0.5 to 2.25 becomes 0.5 to 1, 1 to 2 and 2
        // to 2.25, with u running 0.5 to 1, 0 to 1 and 0 to 0.25.
        float k = std::floor(sa / style.tileLength + 1e-5f);
        sb = std::min(sb, (k + 1) * style.tileLength);
        ua = sa / style.tileLength - k;
        ub = sb / style.tileLength - k;
        // Where floats are too coarse to step one tile on, the rest of the segment is one piece.
        if (!(sb > sa)) {
          sb = along[i + 1];
          ub = ua + (sb - sa) / style.tileLength;
        }
      }
      Vec2 a = pts[i] + d * (sa - along[i]), b = pts[i] + d * (sb - along[i]);
      float ha = width(sa) * 0.5f, hb = width(sb) * 0.5f;
      int v0 = vertex(a + n * ha, sa, {ua, 0});
      int v1 = vertex(b + n * hb, sb, {ub, 0});
      int v2 = vertex(b - n * hb, sb, {ub, 1});
      int v3 = vertex(a - n * ha, sa, {ua, 1});
      out.indices.insert(out.indices.end(), {v0, v1, v2, v0, v2, v3});
      sa = sb;
    }
  }

  // Round joins fill the wedge on the outer side of each corner.
  const int perHalfTurn = std::max(1, style.joinSegments);
  for (size_t j = 1; j + 1 < pts.size(); ++j) {
    Vec2 d0 = (pts[j] - pts[j - 1]).Normalized(), d1 = (pts[j + 1] - pts[j]).Normalized();
    float cross = Vec2::Cross(d0, d1), dot = Vec2::Dot(d0, d1);
    // Signed angle between the two directions, positive for a left turn. Nearly straight corners
    // are skipped, as they leave no gap worth filling.
    float turn = std::atan2(cross, dot);
    if (std::fabs(turn) < 1e-3f) continue;
    float s = along[j], hw = width(s) * 0.5f;
    if (hw <= 0) continue;
    float u = tile ? s / style.tileLength - std::floor(s / style.tileLength) : s / total;
    Vec2 n0{-d0.y, d0.x};
    bool leftTurn = cross > 0;
    // The gap opens on the side away from the turn, so a left turn starts from the right-hand
    // edge, where v is 1.
    Vec2 start = (leftTurn ? -n0 : n0) * hw;
    float v = leftTurn ? 1.0f : 0.0f;
    // The fan gets a share of perHalfTurn in proportion to the angle, rounded up: 80 degrees at 6
    // per half turn is 2.67, so 3 triangles.
    int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(turn) / kPi * static_cast<float>(perHalfTurn))), 1,
                           perHalfTurn);
    int centre = vertex(pts[j], s, {u, 0.5f});
    int prev = vertex(pts[j] + start, s, {u, v});
    for (int k = 1; k <= steps; ++k) {
      // Rotates the original offset by a growing angle instead of turning the previous one again,
      // so rounding errors do not add up and the last step meets the next segment's edge.
      float a = turn * static_cast<float>(k) / static_cast<float>(steps);
      float cs = std::cos(a), sn = std::sin(a);
      Vec2 r{start.x * cs - start.y * sn, start.x * sn + start.y * cs};
      int next = vertex(pts[j] + r, s, {u, v});
      out.indices.insert(out.indices.end(), {centre, prev, next});
      prev = next;
    }
  }
}

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions.size() < 2) return;
  std::shared_ptr<Texture> tex;
  if (!texture.empty()) {
    tex = ctx.textures.Get(texture.path);
    if (!tex) return;  // missing art draws nothing, as for sprites
  }
  std::vector<Vec2> pts = WorldPoints();
  LineStyle style;
  style.startWidth = startWidth;
  style.endWidth = endWidth;
  style.startColor = startColor;
  style.endColor = endColor;
  style.textureMode = textureMode;
  style.tileLength = tileLength;
  float widestPixels = std::max(startWidth, endWidth) * ctx.pixelsPerUnit;
  style.joinSegments = std::clamp(static_cast<int>(widestPixels / 4), 2, 12);
  BuildLineMesh(pts, style, mesh_);
  if (mesh_.indices.empty()) return;

  vertices_.resize(mesh_.positions.size());
  // Starts inside out, so the first vertex sets both corners of the bounding box. The box is in
  // output pixels and lets a line outside the view skip the batch.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (size_t i = 0; i < mesh_.positions.size(); ++i) {
    Vec2 p = ctx.worldToPixels.Apply(mesh_.positions[i]);
    vertices_[i] = {p, mesh_.colors[i], mesh_.uvs[i]};
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  if (!ctx.Visible(lo, hi)) return;
  ctx.batch.Add(tex.get(), vertices_, mesh_.indices);
}

}  // namespace engine
