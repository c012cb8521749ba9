// A pressable UI element. The event system presses it when a touch begins over it and clicks it
// when that touch ends over it again; onClick runs then. While held (and the finger over it) its
// target image shows the pressed sprite, or is tinted darker, and the button shrinks slightly.
// A button that is not interactable, itself or through a CanvasGroup above it, takes no press
// and is drawn in the disabled tint.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"

namespace engine {

class Button : public Component {
  FILCH_COMPONENT(Button, Component)
 public:
  Handle<Image> targetGraphic;  // null: the Image on the button's own object
  bool interactable = true;
  AssetPath pressedSprite;      // empty: the pressed look is pressedColor
  Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
  Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  SceneEvent onClick;

  void SetInteractable(bool v) { interactable = v; }
  // Its own flag and every CanvasGroup above it allow it.
  bool IsInteractable() const;
  // Held by the pointer, and the pointer is over it.
  bool isPressed() const { return pressed_; }
  Image* graphic() const;

  // Hiding a held button ends the press: it cannot be clicked by that touch any more.
  void OnDisable() override { held_ = pressed_ = false; }

 private:
  friend class EventSystem;
  bool held_ = false;     // a touch began on it and has not ended
  bool pressed_ = false;  // held, and the touch is over it
};

}  // namespace engine
