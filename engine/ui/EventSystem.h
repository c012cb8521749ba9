// The UI's pointer handling. One EventSystem object per scene (the scenes carry it): the most
// recently enabled live one is current. It installs the UI's answers to the pointer and script
// hooks (over-UI queries, tap targets, reference-canvas points) and, every frame, presses and
// clicks buttons with touch 0 (the mouse).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class EventSystem : public Component {
  FILCH_COMPONENT(EventSystem, Component)
 public:
  static EventSystem* current() { return current_.Get(); }
  // The button held by touch 0, if any.
  Button* pressedButton() const { return pressed_.Get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Release();

  Handle<Button> pressed_;
  static inline Handle<EventSystem> current_;
};

// ---- queries, in window pixels with the origin at the bottom left, y up (as touches are)

// Raycast-target UI objects under a point, the top-most first: by canvas sortingOrder, then by
// draw order (later siblings and children lie on top). Inactive objects, disabled graphics,
// graphics with raycastTarget off and subtrees of a CanvasGroup that does not block raycasts are
// passed through.
std::vector<GameObject*> RaycastUI(Vec2 screen);
GameObject* RaycastTopUI(Vec2 screen);
bool IsOverUI(Vec2 screen);
// The button that a press at this point would take (top-most hit, then up its parents).
Button* ButtonUnder(Vec2 screen);
// The window-pixel centre of an active UI object named by its path from a scene root, or an
// error saying why it cannot be tapped.
std::optional<Vec2> UiTapPoint(const std::string& path, std::string& error);
// Reference-canvas units (1080 wide, origin bottom left) to window pixels: a canvas unit is a
// reference unit, since the canvas matches the width.
Vec2 ReferenceToScreen(Vec2 reference);

// Points the input and script hooks at the functions above; the current EventSystem does it.
void InstallUiHooks();
void RemoveUiHooks();

}  // namespace engine
