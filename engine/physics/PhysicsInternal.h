// What the physics module's source files share: conversions to and from Box2D, the checks that a
// collider may still be told of anything, and the listener that records Box2D's contacts.
// Not for use outside engine/physics.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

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

// The world matrices one sync reads, each worked out once: colliders share their parents, and the
// hierarchy stays as it is while the world is brought up to date. Each matrix is the product
// Transform::LocalToWorld forms, in the same order, so it is the same to the bit.
class PhysicsModule::WorldMatrices {
 public:
  // Forgets every matrix: a new sync begins, transforms may have moved since the last.
  void Begin() {
    if (++epoch_ == 0) {
      for (Slot& s : slots_) s.epoch = 0;
      epoch_ = 1;
    }
    used_ = 0;
  }

  Affine2 Of(const GameObject* g) {
    const Transform& t = g->transform();
    const GameObject* parent = t.parent();
    if (parent)
      if (const Slot* s = Find(g)) return s->world;
    const Affine2 local = Affine2::Trs(t.localPosition.xy(), t.localRotation, t.localScale.xy());
    if (!parent) return local;
    const Affine2 world = Of(parent) * local;
    Insert(g, world);
    return world;
  }

 private:
  struct Slot {
    const GameObject* key = nullptr;
    uint32_t epoch = 0;
    Affine2 world;
  };

  size_t Home(const GameObject* g) const { return std::hash<const GameObject*>{}(g) * 0x9E3779B97F4A7C15ull >> shift_; }

  const Slot* Find(const GameObject* g) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(g);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.epoch != epoch_) return nullptr;
      if (s.key == g) return &s;
    }
  }

  void Insert(const GameObject* g, const Affine2& world) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(g);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.epoch == epoch_) continue;
      s = {g, epoch_, world};
      ++used_;
      return;
    }
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots_.size()));
    const uint32_t live = epoch_;
    epoch_ = 1;
    used_ = 0;
    for (const Slot& s : old)
      if (s.epoch == live) Insert(s.key, s.world);
  }

  std::vector<Slot> slots_;
  unsigned shift_ = 64;
  uint32_t epoch_ = 0;
  size_t used_ = 0;
};

}  // namespace engine
