// A UI element's rectangle, beside its Transform: anchors into the parent's rectangle, a pivot,
// an offset and a size delta, all in canvas units (origin bottom left, y up).
//
// The anchors pick a sub-rectangle of the parent (anchorMin == anchorMax: a point); the size is
// that sub-rectangle's size plus sizeDelta; the pivot lands at the anchors' point under the pivot
// plus anchoredPosition. The Transform still counts: its localPosition adds to anchoredPosition
// and its rotation and scale act about the pivot, so tweens and animations that move or scale a
// transform move and scale UI too. An object under a canvas without a RectTransform fills its
// parent's rectangle (a plain group).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <optional>

namespace engine {

struct UiRect {
  Vec2 min, max;
  constexpr float width() const { return max.x - min.x; }
  constexpr float height() const { return max.y - min.y; }
  constexpr Vec2 size() const { return {width(), height()}; }
  constexpr Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  constexpr bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
  FILCH_COMPONENT(RectTransform, Component)
 public:
  Vec2 anchorMin = {0.5f, 0.5f};
  Vec2 anchorMax = {0.5f, 0.5f};
  Vec2 pivot = {0.5f, 0.5f};
  Vec2 anchoredPosition = {};
  Vec2 sizeDelta = {100, 100};

  // Where the pivot lands inside a parent rectangle (before the Transform's own offset), and the
  // rectangle relative to the pivot.
  struct Placement {
    Vec2 pivotPosition;
    UiRect local;
  };
  Placement PlaceIn(const UiRect& parent) const;

  // The rectangle in canvas units, in the current window (its bounds if rotated); empty when the
  // object is not on an active canvas.
  std::optional<UiRect> GetCanvasRect() const;
  // The rectangle in window pixels, origin bottom left, y up (the convention of touches).
  std::optional<UiRect> GetScreenRect() const;

  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  void SetSizeDelta(Vec2 s) { sizeDelta = s; }
};

}  // namespace engine
