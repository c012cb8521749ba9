/*
 * Ties a collider to the physics module and answers questions about its built shapes. Enabling
 * registers it, and disabling or destroying it takes it out again. The bodies, fixtures and flags
 * are only read here; PhysicsModule, a friend of the class, has access to set them. The shape
 * queries sync the module before they read the fixtures, so changes made by code since the last
 * step count.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

namespace engine {

void PhysicsMaterial::ReflectRecord(RecordBuilder<PhysicsMaterial>& b) {
  b.Field("friction", &PhysicsMaterial::friction).Field("bounciness", &PhysicsMaterial::bounciness);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset)
      .Field("density", &Collider2D::density)
      .Field("material", &Collider2D::material);
}
FILCH_REGISTER(Collider2D)

Collider2D::~Collider2D() {
  // With no current engine the module is not even looked up.
  if (registered_ && Engine::HasCurrent())
    if (PhysicsModule* m = PhysicsModule::Find()) m->Unregister(this);
}

void Collider2D::OnEnable() { PhysicsModule::Get().Register(this); }

void Collider2D::OnDisable() {
  if (!registered_) return;
  if (PhysicsModule* m = PhysicsModule::Find()) m->Unregister(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Once built, the cached body answers. Before that the walk goes from this object up to the
  // root, so the nearest usable body wins.
  if (registered_ && built_) return attached_;
  for (const GameObject* g = gameObject(); g; g = g->transform().parent())
    for (const auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
          rb && rb->isActiveAndEnabled() && !rb->IsMarkedForDestruction())
        return rb;
  return nullptr;
}

Bounds2D Collider2D::bounds() const {
  if (registered_)
    if (PhysicsModule* m = PhysicsModule::Find()) m->Sync();
  Vec2 here = gameObject()->transform().position().xy();
  if (fixtures_.empty() || !body_) return {here, here};
  // Starts inside out, so the first shape sets all four sides: a circle at (2, 1) of radius 0.5
  // gives (1.5, 0.5) to (2.5, 1.5).
  Bounds2D b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  auto add = [&b](const b2Vec2& p, float r) {
    b.min = {std::min(b.min.x, p.x - r), std::min(b.min.y, p.y - r)};
    b.max = {std::max(b.max.x, p.x + r), std::max(b.max.y, p.y + r)};
  };
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        add(body_->GetWorldPoint(c->m_p), c->m_radius);
        break;
      }
      case b2Shape::e_polygon: {
        auto* p = static_cast<const b2PolygonShape*>(s);
        // Vertices are in body space. Radius 0 keeps Box2D's polygon skin out of the box.
        for (int i = 0; i < p->m_count; ++i) add(body_->GetWorldPoint(p->m_vertices[i]), 0);
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(s);
        add(body_->GetWorldPoint(e->m_vertex1), 0);
        add(body_->GetWorldPoint(e->m_vertex2), 0);
        break;
      }
      default: break;
    }
  }
  return b;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (!registered_) return false;
  if (PhysicsModule* m = PhysicsModule::Find()) m->Sync();
  // Box2D's point test answers false for edge shapes, so an edge collider contains no point.
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  return false;
}

}  // namespace engine
