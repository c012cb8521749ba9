// Keeps a UI element at a fixed width-to-height ratio while it covers its parent whole, cropping what does not
// fit: a backdrop painted for one screen shape then neither squashes nor leaves gaps on another.
// It takes over the element's rectangle; its RectTransform's pivot says which side stays in view
// (the middle by default, 0 on an axis keeps the left or bottom edge).
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CoverFitter : public Component {
  FILCH_COMPONENT(CoverFitter, Component)
 public:
  float widthOverHeight = 1;  // width over height

  // The smallest rectangle of this ratio that covers the parent, placed so that `align` (0..1 on
  // each axis) of the parent and of it coincide.
  static UiRect Envelope(const UiRect& parent, float ratio, Vec2 align = {0.5f, 0.5f});
};

}  // namespace engine
