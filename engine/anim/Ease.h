// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; the Back and
// Bounce families leave 0..1 on the way).
#pragma once

#include "engine/core/Registry.h"

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace engine

FILCH_ENUM_NAMES(engine::Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
                 "InSine", "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce")
