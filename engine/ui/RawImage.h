// A UI rectangle that shows what a camera films into its texture (the end-of-level close-ups).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

class Camera;

class RawImage : public Component {
  FILCH_COMPONENT(RawImage, Component)
 public:
  // A camera with a target size (it films into a texture instead of the screen).
  Handle<Camera> camera;
  Color color = Color::White();
  bool raycastTarget = false;

  void SetCamera(Camera* c);
};

}  // namespace engine
