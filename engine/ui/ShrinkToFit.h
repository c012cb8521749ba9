// Keeps a UI element whole on short screens: when its rectangle, at rest, is taller or wider than
// its parent less the margins, it and everything it holds are scaled down about its pivot, and it
// is moved in from whichever margin it crosses. A dialog laid out for a tall phone then still shows
// every button on a 3:4 one, clear of the banner at the foot. It never grows anything.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ShrinkToFit : public Component {
  FILCH_COMPONENT(ShrinkToFit, Component)
 public:
  float bottom = 0;  // canvas units kept clear at the parent's foot
  float top = 0;     // and at its head

  struct Fit {
    float scale = 1;  // applied on top of the transform's own
    Vec2 shift;       // added to the pivot's position
  };
  // For an element whose pivot lands at `pivot` in the parent with `local` around it.
  Fit FitIn(const UiRect& parent, Vec2 pivot, const UiRect& local) const;
};

}  // namespace engine
