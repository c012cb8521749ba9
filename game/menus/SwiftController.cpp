/*
 * Turns a sideways drag of the first touch into a page turn on SelectLevelPanel. Update notes the
 * world x of a press inside its own rectangle and compares it with the x of the release. isClick
 * marks a press being followed, and swiped_ keeps the verdict after the release, so IsSwipe can
 * answer before and after Update has handled it.
 */
#include "game/menus/SwiftController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/SelectLevelPanel.h"

#include <optional>

namespace game {

void SwiftController::Reflect(engine::TypeBuilder<SwiftController>& t) {
  t.Field("isClick", &SwiftController::isClick)
      .Field("prevPos", &SwiftController::prevPos)
      .Field("offsetX", &SwiftController::offsetX);
}
FILCH_REGISTER(SwiftController)

namespace {
// Empty when no conversion hook is set or the point cannot be converted; such a press is not
// followed and such a release turns nothing.
std::optional<float> WorldX(engine::Vec2 screen) {
  const engine::PointerHooks& hooks = engine::GetPointerHooks();
  if (!hooks.screenToWorld) return std::nullopt;
  std::optional<engine::Vec2> w = hooks.screenToWorld(screen);
  if (!w) return std::nullopt;
  return w->x;
}
}  // namespace

void SwiftController::Update() {
  const engine::Input& in = engine::Engine::Current().input();
  if (in.touchCount() == 0) return;
  const engine::Touch& touch = in.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    // The area under the pages counts, level buttons included: a swipe may start on a button.
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    std::optional<engine::UiRect> area = rect ? rect->GetScreenRect() : std::nullopt;
    std::optional<float> x = WorldX(touch.position);
    // Cleared by the next press, not by the release, so a button handled late in the release frame
    // still learns that it was a swipe.
    swiped_ = false;
    if (area && area->Contains(touch.position) && x) {
      prevPos = *x;
      isClick = true;
    }
    return;
  }
  if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) return;
  // The press began outside the area, or the panel was set up or disabled since.
  if (!isClick) return;
  isClick = false;
  // A cancelled touch ends the press without turning a page.
  if (touch.phase == engine::TouchPhase::Canceled) return;
  std::optional<float> x = WorldX(touch.position);
  if (!x) return;
  // A press at 1.0 released at 0.1 gives -0.9, past the 0.8 threshold: forward normally, backward
  // in a right-to-left language. A release at 0.5 gives -0.5 and turns nothing.
  offsetX = *x - prevPos;
  swiped_ = offsetX > kThreshold || offsetX < -kThreshold;
  SelectLevelPanel* panel = SelectLevelPanel::Instance();
  if (!panel) return;
  // A finger moving right brings the page on the left in: the previous one, or in a right-to-left
  // language the next.
  const bool backward = panel->rightToLeft() ? offsetX < -kThreshold : offsetX > kThreshold;
  const bool forward = panel->rightToLeft() ? offsetX > kThreshold : offsetX < -kThreshold;
  if (backward) panel->Previous();
  else if (forward) panel->Next();
}

// While the finger is down, or before Update has seen the release, the distance is measured afresh
// from the touch; afterwards swiped_ holds the answer.
bool SwiftController::IsSwipe() const {
  if (swiped_) return true;
  if (!isClick) return false;
  const engine::Input& in = engine::Engine::Current().input();
  if (in.touchCount() == 0) return false;
  std::optional<float> x = WorldX(in.GetTouch(0).position);
  return x && (*x - prevPos > kThreshold || *x - prevPos < -kThreshold);
}

}  // namespace game
