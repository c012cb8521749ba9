// Pointer routing: the first touch's down and up reach the components of the top-most object whose
// collider is under it, unless the UI took the touch.
#include "engine/physics/PhysicsModule.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <optional>

namespace engine {

using namespace physics_detail;

namespace {

// Sibling indices from the scene down: later in this order means later in the hierarchy.
std::vector<size_t> HierarchyKey(const Engine& e, const GameObject* g) {
  std::vector<size_t> key;
  for (const GameObject* o = g; o; o = o->transform().parent()) key.push_back(o->transform().GetSiblingIndex());
  auto scenes = e.liveScenes();
  auto it = std::find(scenes.begin(), scenes.end(), g->scene());
  key.push_back(static_cast<size_t>(it - scenes.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// ---- pointer ----------------------------------------------------------------------------------------

void PhysicsModule::AfterInput() {
  for (const Touch& t : engine_.input().touches()) {
    if (t.fingerId != 0) continue;
    if (t.phase == TouchPhase::Began) PointerDown(t.position);
    else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) PointerUp();
    return;
  }
}

void PhysicsModule::PointerDown(Vec2 screen) {
  pointerTarget_.Reset();
  const PointerHooks& hooks = GetPointerHooks();
  if (hooks.overUI && hooks.overUI(screen)) return;
  if (!hooks.screenToWorld) return;
  std::optional<Vec2> world = hooks.screenToWorld(screen);
  if (!world) return;
  // The top-most collider is the one whose object comes last in the hierarchy (drawn last).
  GameObject* best = nullptr;
  std::vector<size_t> bestKey;
  for (Collider2D* c : Physics2D::OverlapPointAll(*world, Physics2D::DefaultRaycastLayers())) {
    GameObject* g = c->gameObject();
    if (g == best) continue;
    std::vector<size_t> key = HierarchyKey(engine_, g);
    if (!best || key > bestKey) {
      best = g;
      bestKey = std::move(key);
    }
  }
  if (!best) return;
  pointerTarget_ = best;
  ForEachComponent(best, true, [](Component* comp) { comp->OnPointerDown(); });
}

void PhysicsModule::PointerUp() {
  GameObject* g = pointerTarget_.Get();
  pointerTarget_.Reset();
  ForEachComponent(g, true, [](Component* comp) { comp->OnPointerUp(); });
}

}  // namespace engine
