/*
 * Works out where UI objects lie, from the canvas downwards. Each object becomes a UiNode with a
 * rectangle around its own pivot, a matrix from there to canvas units, and the alpha and flags
 * inherited from its parents. LayoutCanvases builds the nodes of whole canvases for a viewport,
 * while LayoutObject follows a single chain of parents; both go through RootNode and ChildNode, so
 * they agree except for the pressed scale. A node depends on its parent's finished node, so the
 * order is strictly parent first. The rectangle queries and window conversions build on these
 * results.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/CoverFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShrinkToFit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The components of one object that shape its layout.
struct NodeParts {
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  const Button* button = nullptr;
  const CoverFitter* fitter = nullptr;
  const ShrinkToFit* shrink = nullptr;
};

// Takes the first component of each kind in component order. A RectTransform counts even when
// disabled, whereas the other kinds must be enabled.
NodeParts PartsOf(const GameObject* g) {
  NodeParts p;
  const TypeInfo& rectType = TypeOf<RectTransform>();
  const TypeInfo& groupType = TypeOf<CanvasGroup>();
  const TypeInfo& buttonType = TypeOf<Button>();
  const TypeInfo& fitterType = TypeOf<CoverFitter>();
  const TypeInfo& shrinkType = TypeOf<ShrinkToFit>();
  for (const auto& c : g->components()) {
    if (c->IsMarkedForDestruction()) continue;
    const TypeInfo& t = c->Type();
    if (!p.rect && t.IsA(rectType)) p.rect = static_cast<const RectTransform*>(c.get());
    else if (!p.group && c->enabled() && t.IsA(groupType)) p.group = static_cast<const CanvasGroup*>(c.get());
    else if (!p.button && c->enabled() && t.IsA(buttonType)) p.button = static_cast<const Button*>(c.get());
    else if (!p.fitter && c->enabled() && t.IsA(fitterType)) p.fitter = static_cast<const CoverFitter*>(c.get());
    else if (!p.shrink && c->enabled() && t.IsA(shrinkType)) p.shrink = static_cast<const ShrinkToFit*>(c.get());
  }
  return p;
}

// Expects the parent's values to be in the node already: a group of alpha 0.5 inside another of
// 0.5 ends at 0.25.
void ApplyGroup(const NodeParts& parts, UiNode& n) {
  if (!parts.group) return;
  n.alpha *= parts.group->alpha;
  n.interactable = n.interactable && parts.group->interactable;
  n.blocksRaycasts = n.blocksRaycasts && parts.group->blocksRaycasts;
}

// The canvas object's own position, scale and RectTransform are not used; its rectangle is the
// whole frame, starting at 0, 0.
UiNode RootNode(GameObject* canvasObject, const CanvasFrame& frame) {
  UiNode n;
  n.object = canvasObject;
  n.rect = {{0, 0}, frame.size};
  ApplyGroup(PartsOf(canvasObject), n);
  return n;
}

// Places the pivot in the parent first, then applies the Transform, the shrinking and the pressed
// scale. A CoverFitter takes precedence over the anchors, and an object with neither fills the
// parent.
UiNode ChildNode(GameObject* child, const UiNode& parent, bool forDrawing) {
  const NodeParts parts = PartsOf(child);
  UiNode n;
  n.object = child;
  Vec2 pivotPosition;
  if (parts.fitter) {
    // The anchors are ignored here but the pivot still counts: it decides which side of the
    // oversized rectangle sticks out.
    const Vec2 pivot = parts.rect ? parts.rect->pivot : Vec2{0.5f, 0.5f};
    const UiRect r = CoverFitter::Envelope(parent.rect, parts.fitter->widthOverHeight, pivot);
    pivotPosition = r.min + Mul(r.size(), pivot);
    n.rect = {r.min - pivotPosition, r.max - pivotPosition};
  } else if (parts.rect) {
    RectTransform::Placement pl = parts.rect->PlaceIn(parent.rect);
    pivotPosition = pl.pivotPosition;
    n.rect = pl.local;
  } else {
    // The pivot is the parent's centre, so a parent running from 0 to 1000 gives a rectangle from
    // -500 to 500, and rotation and scale act about the middle.
    pivotPosition = parent.rect.centre();
    n.rect = {parent.rect.min - pivotPosition, parent.rect.max - pivotPosition};
  }
  const Transform& t = child->transform();
  pivotPosition += t.localPosition.xy();
  Vec2 scale = t.localScale.xy();
  if (parts.shrink) {
    // Gets the rectangle before localScale, so a scale animation does not change the fit;
    // localPosition is already included and does count.
    const ShrinkToFit::Fit fit = parts.shrink->FitIn(parent.rect, pivotPosition, n.rect);
    pivotPosition += fit.shift;
    scale *= fit.scale;
  }
  // Drawing alone sees the pressed size. Queries through LayoutObject keep the resting rectangle
  // while the button is held.
  if (forDrawing && parts.button && parts.button->isPressed()) scale *= parts.button->pressedScale;
  n.toCanvas = parent.toCanvas * Affine2::Trs(pivotPosition, t.localRotation, scale);
  n.alpha = parent.alpha;
  n.interactable = parent.interactable;
  n.blocksRaycasts = parent.blocksRaycasts;
  ApplyGroup(parts, n);
  return n;
}

bool Shown(const GameObject* g) { return !g->IsMarkedForDestruction() && g->activeInHierarchy(); }

// The parent is a copy: it may live in `out`, which grows.
void Walk(const UiNode parent, bool forDrawing, std::vector<UiNode>& out) {
  for (GameObject* child : parent.object->transform().children()) {
    if (!Shown(child)) continue;
    UiNode n = ChildNode(child, parent, forDrawing);
    // Adding the node before its children gives parent-first order, which is also the order from
    // back to front when drawing.
    out.push_back(n);
    Walk(n, forDrawing, out);
  }
}

Canvas* CanvasOn(const GameObject* g) {
  const TypeInfo& canvasType = TypeOf<Canvas>();
  for (const auto& c : g->components())
    if (!c->IsMarkedForDestruction() && c->Type().IsA(canvasType)) return static_cast<Canvas*>(c.get());
  return nullptr;
}

}  // namespace

// ---- Canvas and the window ---------------------------------------------------------------------

CanvasFrame Canvas::FrameFor(const PixelRect& viewport, float referenceWidth) {
  // The width is fixed and the height follows the window: a 720 by 1280 viewport at a reference
  // width of 1080 gives a scale of 2/3 and a canvas of 1080 by 1920.
  CanvasFrame f;
  f.viewport = viewport;
  const float width = referenceWidth > 0 ? referenceWidth : kReferenceResolution.x;
  f.scale = viewport.w > 0 ? static_cast<float>(viewport.w) / width : 1.0f;
  f.size = {width, static_cast<float>(viewport.h) / f.scale};
  return f;
}

PixelRect WindowViewport() {
  if (!Engine::HasCurrent()) return {};
  return GameViewport(Engine::Current().input().screenSize);
}

Vec2 ScreenToPixels(Vec2 screen) {
  const float h = Engine::HasCurrent() ? Engine::Current().input().screenSize.y : 0.0f;
  // Flips against the full window height, not the viewport's: in a window 1280 high, y = 100
  // becomes 1180, and 1180 becomes 100 again.
  return {screen.x, h - screen.y};
}

Vec2 PixelsToScreen(Vec2 pixels) { return ScreenToPixels(pixels); }  // the flip is its own inverse

// ---- RectTransform -------------------------------------------------------------------------------

RectTransform::Placement RectTransform::PlaceIn(const UiRect& parent) const {
  // Anchors 0 and 1 in a parent from 0 to 1000 with a sizeDelta of -40 and a centred pivot give a
  // size of 960, the pivot at 500 and a local range of -480 to 480, which leaves 20 free on either
  // side.
  const Vec2 parentSize = parent.size();
  const Vec2 aMin = parent.min + Mul(parentSize, anchorMin);
  const Vec2 aMax = parent.min + Mul(parentSize, anchorMax);
  const Vec2 size = (aMax - aMin) + sizeDelta;
  Placement p;
  p.pivotPosition = aMin + Mul(aMax - aMin, pivot) + anchoredPosition;
  p.local = {-Mul(size, pivot), Mul(size, Vec2{1, 1} - pivot)};
  return p;
}

std::optional<UiRect> RectTransform::GetCanvasRect() const {
  UiNode node;
  CanvasFrame frame;
  if (!LayoutObject(gameObject(), WindowViewport(), node, frame)) return std::nullopt;
  return CanvasBounds(node);
}

std::optional<UiRect> RectTransform::GetScreenRect() const {
  UiNode node;
  CanvasFrame frame;
  if (!LayoutObject(gameObject(), WindowViewport(), node, frame)) return std::nullopt;
  const UiRect r = CanvasBounds(node);
  const Vec2 a = PixelsToScreen(frame.ToPixels(r.min));
  const Vec2 b = PixelsToScreen(frame.ToPixels(r.max));
  // The conversions flip y, so the corners are sorted again to keep min below max.
  return UiRect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// ---- CoverFitter ---------------------------------------------------------------------------

UiRect CoverFitter::Envelope(const UiRect& parent, float ratio, Vec2 align) {
  const Vec2 size = parent.size();
  if (ratio <= 0 || size.x <= 0 || size.y <= 0) return parent;
  // Keeps the side that already fits and extends the other: a parent of 1000 by 2000 with ratio 1
  // gives 2000 by 2000, which at an align of 0.5 starts 500 left of the parent.
  const Vec2 cover = size.x / size.y < ratio ? Vec2{size.y * ratio, size.y} : Vec2{size.x, size.x / ratio};
  const Vec2 min = parent.min + Mul(size - cover, align);
  return {min, min + cover};
}

// ---- ShrinkToFit ---------------------------------------------------------------------------------

ShrinkToFit::Fit ShrinkToFit::FitIn(const UiRect& parent, Vec2 pivot, const UiRect& local) const {
  const UiRect room{{parent.min.x, parent.min.y + bottom}, {parent.max.x, parent.max.y - top}};
  Fit f;
  // An empty rectangle or no room between the margins leaves the default fit, scale 1 and no
  // shift, and avoids dividing by zero.
  if (local.width() <= 0 || local.height() <= 0 || room.width() <= 0 || room.height() <= 0) return f;
  // A rectangle 800 by 1200 in a room 1000 by 900 gets 0.75, from its height. With the room
  // starting at y = 100 and a centred pivot at 500 it spans 50 to 950, so it is then shifted up by
  // 50.
  f.scale = std::min({1.0f, room.width() / local.width(), room.height() / local.height()});
  const UiRect placed{pivot + local.min * f.scale, pivot + local.max * f.scale};
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = axis ? placed.min.y : placed.min.x, hi = axis ? placed.max.y : placed.max.x;
    const float roomLo = axis ? room.min.y : room.min.x, roomHi = axis ? room.max.y : room.max.x;
    (axis ? f.shift.y : f.shift.x) = lo < roomLo ? roomLo - lo : hi > roomHi ? roomHi - hi : 0.0f;
  }
  return f;
}

// ---- Button --------------------------------------------------------------------------------------

bool Button::IsInteractable() const {
  // Climbs from the button's own object to the top of the hierarchy; a single enabled group that
  // is not interactable is enough to block it.
  if (!interactable) return false;
  const TypeInfo& groupType = TypeOf<CanvasGroup>();
  for (const GameObject* g = gameObject(); g; g = g->transform().parent())
    for (const auto& c : g->components())
      if (!c->IsMarkedForDestruction() && c->enabled() && c->Type().IsA(groupType) &&
          !static_cast<const CanvasGroup*>(c.get())->interactable)
        return false;
  return true;
}

Image* Button::graphic() const {
  // An unset target falls back to the Image on the button's own object, which may be null too.
  if (Image* i = targetGraphic.Get()) return i;
  return gameObject() ? gameObject()->GetComponent<Image>() : nullptr;
}

// ---- layout --------------------------------------------------------------------------------------

Canvas* RootCanvasOf(const GameObject* object) {
  // The climb does not stop at the first canvas found: later hits overwrite it, so the outermost
  // one remains.
  Canvas* root = nullptr;
  for (const GameObject* g = object; g; g = g->transform().parent())
    if (Canvas* c = CanvasOn(g)) root = c;
  return root;
}

void LayoutCanvases(const PixelRect& viewport, bool forDrawing, std::vector<CanvasLayout>& out) {
  EnsureUiTypesRegistered();
  size_t used = 0;
  if (Engine::HasCurrent() && viewport.w > 0 && viewport.h > 0) {
    for (Canvas* canvas : Engine::Current().FindObjectsOfType<Canvas>()) {
      GameObject* g = canvas->gameObject();
      if (RootCanvasOf(g) != canvas) continue;  // a nested canvas draws as part of its outer one
      // Entries from the previous call are reused, which lets their node lists keep their memory.
      if (used == out.size()) out.emplace_back();
      CanvasLayout& layout = out[used++];
      layout.canvas = canvas;
      layout.frame = canvas->FrameFor(viewport);
      layout.nodes.clear();
      layout.nodes.push_back(RootNode(g, layout.frame));
      Walk(layout.nodes.front(), forDrawing, layout.nodes);
    }
  }
  // Drops entries left over from a call that found more canvases; with an empty viewport or no
  // engine this empties the list.
  out.resize(used);
  // Stable, so canvases with equal sortingOrder stay in the order in which they were found.
  std::stable_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(used),
                   [](const CanvasLayout& a, const CanvasLayout& b) {
                     return a.canvas->sortingOrder < b.canvas->sortingOrder;
                   });
}

// Lays out only the object and its parents up to the root canvas. On false, node and frame are
// left untouched.
bool LayoutObject(const GameObject* object, const PixelRect& viewport, UiNode& node, CanvasFrame& frame) {
  EnsureUiTypesRegistered();
  if (!object || !Shown(object) || viewport.w <= 0 || viewport.h <= 0) return false;
  Canvas* canvas = RootCanvasOf(object);
  if (!canvas || !canvas->isActiveAndEnabled()) return false;
  std::vector<GameObject*> chain;  // from the object up to the canvas's object
  for (GameObject* g = const_cast<GameObject*>(object); g; g = g->transform().parent()) {
    chain.push_back(g);
    if (g == canvas->gameObject()) break;
  }
  frame = canvas->FrameFor(viewport);
  node = RootNode(chain.back(), frame);
  // Runs from the canvas towards the object and skips the canvas itself, which RootNode has
  // covered. If the object is the canvas's own, the loop does nothing.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) node = ChildNode(*it, node, false);
  return true;
}

UiRect CanvasBounds(const UiNode& node) {
  const Vec2 corners[4] = {node.toCanvas.Apply(node.rect.min), node.toCanvas.Apply({node.rect.max.x, node.rect.min.y}),
                           node.toCanvas.Apply(node.rect.max), node.toCanvas.Apply({node.rect.min.x, node.rect.max.y})};
  // Starting from a real corner matters: starting from zero would stretch the bounds to the canvas
  // origin. A 100 by 100 square turned by 45 degrees gets bounds about 141 wide and high.
  UiRect r{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
    r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
  }
  return r;
}

}  // namespace engine
