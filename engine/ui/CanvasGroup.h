// Fades and blocks a UI subtree as one: its alpha multiplies every image and label below it, and
// while it is not interactable (or does not block raycasts) nothing below it takes the pointer.
#pragma once

#include "engine/core/Registry.h"

namespace engine {

class CanvasGroup : public Component {
  FILCH_COMPONENT(CanvasGroup, Component)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
