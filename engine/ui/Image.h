// A UI image: a sprite tinted by a colour, optionally filled only partly (progress bars).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

namespace engine {

class Image : public Component {
  FILCH_COMPONENT(Image, Component)
 public:
  AssetPath sprite;
  Color color = Color::White();
  // 0..1: how much of the image shows, from the left (horizontal fill).
  float fillAmount = 1;
  bool raycastTarget = true;

  void SetFillAmount(float v) { fillAmount = Clamp01(v); }
};

}  // namespace engine
