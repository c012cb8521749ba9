/*
 * Add and AddQuad both call Switch first, then append their vertices and their indices, shifted by
 * the number of vertices already waiting. Flush draws what is waiting with the current texture and
 * empties both lists, so the next run counts from vertex 0 again.
 */
#include "engine/render/GeometryBatch.h"

namespace engine {

namespace {
// Large enough to batch a screenful, small enough that SDL's per-call copies stay cheap.
constexpr size_t kMaxBatchVertices = 16384;
}  // namespace

void GeometryBatch::Switch(const Texture* texture, size_t extraVertices) {
  // Flush has to come before texture_ changes, because it draws the waiting triangles with the old
  // one. A mesh larger than the limit is not split: it goes whole into the emptied batch.
  if (texture != texture_ || vertices_.size() + extraVertices > kMaxBatchVertices) {
    Flush();
    texture_ = texture;
  }
}

void GeometryBatch::Add(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  Switch(texture, vertices.size());
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) indices_.push_back(base + i);
}

void GeometryBatch::AddQuad(const Texture* texture, const Vec2 (&c)[4], Color color, Vec2 uv0, Vec2 uv1) {
  Switch(texture, 4);
  int base = static_cast<int>(vertices_.size());
  vertices_.push_back({c[0], color, {uv0.x, uv0.y}});
  vertices_.push_back({c[1], color, {uv1.x, uv0.y}});
  vertices_.push_back({c[2], color, {uv1.x, uv1.y}});
  vertices_.push_back({c[3], color, {uv0.x, uv1.y}});
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int i : quad) indices_.push_back(base + i);
}

void GeometryBatch::Flush() {
  if (!indices_.empty()) renderer_.DrawGeometry(texture_, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
