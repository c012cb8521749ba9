// The laid-out UI of the live canvases: every active object under a canvas with its rectangle,
// its transform to canvas units and what the CanvasGroups above it say. Drawing, raycasts, tap
// targets and rectangle queries all read the same layout.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

struct UiNode {
  GameObject* object = nullptr;
  Affine2 toCanvas;  // from the node's own space (origin at its pivot) to canvas units
  UiRect rect;       // in the node's own space
  float alpha = 1;   // product of the CanvasGroups' alphas down to here
  bool interactable = true;
  bool blocksRaycasts = true;
};

struct CanvasLayout {
  Canvas* canvas = nullptr;
  CanvasFrame frame;
  std::vector<UiNode> nodes;  // in draw order: the canvas object, then depth first
};

// The outermost canvases in drawing order (ascending sortingOrder, then scene order). The
// pressed look of buttons scales their subtree only when laid out for drawing: a press must not
// move the target under the finger. `out` is reused so a frame allocates nothing new.
void LayoutCanvases(const PixelRect& viewport, bool forDrawing, std::vector<CanvasLayout>& out);

// One object's node, through its ancestors; false when it is not under an active canvas.
bool LayoutObject(const GameObject* object, const PixelRect& viewport, UiNode& node, CanvasFrame& frame);

// The outermost Canvas above (or on) the object, whether or not it is active.
Canvas* RootCanvasOf(const GameObject* object);

// Axis-aligned bounds of a node's rectangle in canvas units.
UiRect CanvasBounds(const UiNode& node);

// Links the UI component types into any program that lays out or draws UI (they register from
// static initialisers of one source file).
void EnsureUiTypesRegistered();

}  // namespace engine
