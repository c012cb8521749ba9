// Keeps a UI element at a fixed aspect while it covers its parent whole, centred, cropping what
// does not fit: a backdrop painted for one screen shape then neither squashes nor leaves gaps on
// another. It takes over the element's rectangle (its RectTransform keeps only the pivot).
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class AspectRatioFitter : public Component {
  FILCH_COMPONENT(AspectRatioFitter, Component)
 public:
  float aspectRatio = 1;  // width over height

  // The smallest rectangle of this aspect that covers the parent, centred on it.
  static UiRect Envelope(const UiRect& parent, float aspect);
};

}  // namespace engine
