/*
 * Holds what does not depend on the back end: a texture cache made on first use, the listeners
 * told when a renderer is destroyed, and FillRect, which draws two untextured triangles through
 * DrawGeometry.
 */
#include "engine/render/Renderer.h"

#include "engine/render/TextureCache.h"

#include <functional>
#include <vector>

namespace engine {

Renderer::Renderer() = default;
namespace {
std::vector<std::function<void(const Renderer*)>>& DestroyListeners() {
  // Made on the first call, so a listener can be added even while other statics are still being
  // set up.
  static std::vector<std::function<void(const Renderer*)>> listeners;
  return listeners;
}
}  // namespace

Renderer::~Renderer() {
  // The back end's part is already destroyed here, so a listener may compare the pointer with its
  // own entries but must not draw through it.
  for (const auto& l : DestroyListeners()) l(this);
}

void Renderer::AddDestroyListener(std::function<void(const Renderer*)> listener) {
  DestroyListeners().push_back(std::move(listener));
}

TextureCache& Renderer::textures() {
  if (!textures_) textures_ = std::make_unique<TextureCache>(*this);
  return *textures_;
}

void Renderer::ReleaseTextures() { textures_.reset(); }

void Renderer::FillRect(const PixelRect& rect, Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  float x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
  float x1 = x0 + static_cast<float>(rect.w), y1 = y0 + static_cast<float>(rect.h);
  const RenderVertex v[4] = {{{x0, y0}, color, {0, 0}}, {{x1, y0}, color, {1, 0}},
                             {{x1, y1}, color, {1, 1}}, {{x0, y1}, color, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(nullptr, v, idx);
}

}  // namespace engine
