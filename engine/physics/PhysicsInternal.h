// What the physics module's source files share: conversions to and from Box2D, the checks that a
// collider may still be told of anything, and the listener that records Box2D's contacts.
// Not for use outside engine/physics.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine::physics_detail {

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline bool Usable(const Collider2D* c) {
  return c && !c->IsMarkedForDestruction() && c->gameObject() && !c->gameObject()->IsMarkedForDestruction();
}

// Every component of an active object, disabled ones included (a contact may be what turns one on).
template <class F>
void ForEachComponent(GameObject* g, bool enabledOnly, F&& f) {
  if (!g || g->IsMarkedForDestruction() || !g->activeInHierarchy()) return;
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* comp = g->components()[i].get();
    if (comp->IsMarkedForDestruction() || (enabledOnly && !comp->enabled())) continue;
    f(comp);
    if (!g->activeInHierarchy()) return;  // a hook deactivated it
  }
}

}  // namespace engine::physics_detail

namespace engine {

// Box2D's callbacks run with the world locked: they only record, and the module tells components
// after the step.
class PhysicsModule::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsModule& m) : m_(m) {}
  void BeginContact(b2Contact* c) override { m_.OnBeginContact(c); }
  void EndContact(b2Contact* c) override { m_.OnEndContact(c); }

 private:
  PhysicsModule& m_;
};

}  // namespace engine
