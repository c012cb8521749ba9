// A UI image: a sprite tinted by a colour, filling its rectangle whole (Simple) or stretched
// from its middle with fixed corners (Sliced, with the borders that config/art.json gives the
// sprite), optionally filled only partly from the left (progress bars). Without a sprite it is a
// plain colour rectangle. A sprite that cannot be loaded draws nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class Image : public Component {
  FILCH_COMPONENT(Image, Component)
 public:
  AssetPath sprite;
  Color color = Color::White();
  ImageType imageType = ImageType::Simple;  // ("type" names the component in scene files)
  // 0..1: how much of the image shows, from the left (horizontal fill).
  float fillAmount = 1;
  bool raycastTarget = true;

  void SetFillAmount(float v) { fillAmount = Clamp01(v); }
  void SetSprite(AssetPath path) { sprite = std::move(path); }
  void SetColor(Color c) { color = c; }
};

}  // namespace engine

FILCH_ENUM_NAMES(engine::ImageType, "Simple", "Sliced")
