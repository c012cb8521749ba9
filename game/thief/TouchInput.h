// Pointer diagnostics: the pointer's world point, and a detector that says what a press lands on
// and pokes the listener there.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

namespace game {

// Turns the pointer's screen position into a world point.
class TouchHandler : public engine::Component {
  FILCH_COMPONENT(TouchHandler, engine::Component)
 public:
  static inline engine::Handle<engine::Camera> cam;

  void Start() override;

  // `cam`, filled from the main camera when it is empty; null without any camera.
  static engine::Camera* Cam();
  // The pointer's screen position as a world point on the z = 0 plane; the origin without a camera.
  static engine::Vec3 GetMousePosition();
};

// Logs a press that lands on it, directly or poked by a MouseDectector.
class TouchListener : public engine::Component {
  FILCH_COMPONENT(TouchListener, engine::Component)
 public:
  void OnMouseDown();
  void OnPointerDown() override { OnMouseDown(); }
};

// "Mouse detector": on a press, finds what lies under the pointer on its layers and pokes its listener.
class MouseDectector : public engine::Component {
  FILCH_COMPONENT(MouseDectector, engine::Component)
 public:
  engine::Handle<engine::Camera> myCam;
  engine::LayerMask _layerMask;

  void Update() override;
};

}  // namespace game
