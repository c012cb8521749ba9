// Collects triangles that share a texture and hands them to the renderer in one call, so a
// screenful of sprites is a few draw calls. Order is kept: a different texture flushes first.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class GeometryBatch {
 public:
  explicit GeometryBatch(Renderer& renderer) : renderer_(renderer) {}
  ~GeometryBatch() { Flush(); }
  GeometryBatch(const GeometryBatch&) = delete;
  GeometryBatch& operator=(const GeometryBatch&) = delete;

  // Indices are into `vertices`.
  void Add(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices);
  // A textured quad: corners top left, top right, bottom right, bottom left (output pixels), with
  // the texture coordinates of the top-left and bottom-right corners.
  void AddQuad(const Texture* texture, const Vec2 (&corners)[4], Color color, Vec2 uvTopLeft = {0, 0},
               Vec2 uvBottomRight = {1, 1});
  void Flush();
  Renderer& renderer() { return renderer_; }

 private:
  void Switch(const Texture* texture, size_t extraVertices);

  Renderer& renderer_;
  const Texture* texture_ = nullptr;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
