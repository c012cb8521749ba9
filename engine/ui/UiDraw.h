// Draws every active canvas into a viewport of a renderer: the drawing module's overlay pass.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Lays the canvases out over `viewport` (output pixels, y down) and draws them in sortingOrder,
// limited to the viewport; the clip is lifted afterwards.
void DrawCanvases(Renderer& renderer, const PixelRect& viewport);

// Drops the sprite and label textures made for a renderer. Call it before the renderer goes:
// the textures belong to it.
void ReleaseUiResources(const Renderer* renderer);

}  // namespace engine
