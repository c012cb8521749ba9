/*
 * Fits the game into a window: aspect ratios within the limits fill it, others get a centred band
 * of the nearest allowed ratio.
 */
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

PixelRect GameViewport(Vec2 windowSize) {
  int w = static_cast<int>(windowSize.x), h = static_cast<int>(windowSize.y);
  // Also keeps the division below away from zero.
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  float aspect = windowSize.x / windowSize.y;
  if (aspect < kNarrowestAspect) {
    int vh = static_cast<int>(std::lround(windowSize.x / kNarrowestAspect));
    return {0, (h - vh) / 2, w, vh};
  }
  if (aspect > kWidestAspect) {
    int vw = static_cast<int>(std::lround(windowSize.y * kWidestAspect));
    return {(w - vw) / 2, 0, vw, h};
  }
  return {0, 0, w, h};
}

}  // namespace engine
